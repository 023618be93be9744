// The "Printer:" row's combo box: the printers and serial ports connected, read on a
// thread of its own at the start, each time the list opens and whenever the window
// hears that a device came or went. A reading that comes while the list is open is
// shown once it has closed. Nothing in it may be chosen (two USB printers).
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <vector>

#include "click/popup_hold.hpp"
#include "devices/printer_list.hpp"
#include "worker_thread.hpp"

class PrinterBox {
  public:
    // `box` is a CBS_DROPDOWNLIST combo box on `master`; `read_message` is posted to
    // `master` when a reading is done, and its handler calls on_read(). `listed` runs
    // each time the box shows a new list.
    PrinterBox(HWND box, HWND master, UINT read_message, std::function<void()> listed);

    // The chosen entry, or nullopt when nothing is chosen.
    std::optional<PrinterEntry> chosen() const;

    // Reads the list again; asked while a reading runs, another follows it, so that a
    // change during a reading is not missed.
    void refresh();
    // True from the start of a reading until the list shows its entries.
    bool is_refreshing() const { return reading.is_running() || hold.is_waiting(); }
    // Takes what was read: shows it, keeping a choice while its printer is listed, or
    // keeps it for when the list closes. False when no reading had ended, or when
    // another has started after it (one asked for while it ran).
    bool on_read();
    // The box's WM_COMMAND notifications; true when the operator chose another entry.
    bool on_notification(WORD code);

  private:
    void show(const PrinterList& list);

    HWND box;
    std::function<void()> listed;
    WorkerThread<PrinterList> reading;
    PopupHold<PrinterList> hold;
    // A refresh was asked for while a reading ran.
    bool read_again = false;
    // As listed in the box.
    std::vector<PrinterEntry> entries;
};
