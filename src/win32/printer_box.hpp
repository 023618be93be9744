// The "Printer:" row's combo box: the printers and serial ports connected, read on a
// thread of its own at the start and each time the list opens. Nothing in it may be
// chosen (two USB printers).
#pragma once

#include <windows.h>

#include <optional>
#include <vector>

#include "printer_list.hpp"
#include "worker_thread.hpp"

class PrinterBox {
  public:
    // `box` is a CBS_DROPDOWNLIST combo box on `master`; `read_message` is posted to
    // `master` when a reading is done, and its handler calls on_read().
    PrinterBox(HWND box, HWND master, UINT read_message);

    // The chosen entry, or nullopt when nothing is chosen.
    std::optional<PrinterEntry> chosen() const;

    void refresh() { reading.start(); }
    // True from the start of a reading until the list shows its entries.
    bool is_refreshing() const { return reading.is_running(); }
    // Shows what was read, keeping a choice while its printer is listed; false when
    // nothing was waiting to be shown.
    bool on_read();

  private:
    HWND box;
    WorkerThread<PrinterList> reading;
    // As listed in the box.
    std::vector<PrinterEntry> entries;
};
