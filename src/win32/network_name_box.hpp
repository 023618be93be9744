// The SSID's combo box: its edit field holds the name as typed, its list the networks
// in range, read on a thread of its own at the start and each time the list opens.
// A new list never changes the typed text, and one that comes while the list is open
// is shown once it has closed.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "click/popup_hold.hpp"
#include "worker_thread.hpp"

class NetworkNameBox {
  public:
    // `box` is a CBS_DROPDOWN combo box on `master`; `read_message` is posted to
    // `master` when a reading is done, and its handler calls on_read().
    NetworkNameBox(HWND box, HWND master, UINT read_message);

    void refresh() { reading.start(); }
    void on_read();
    // A CBN_ notification of the box.
    void on_notification(WORD code);

  private:
    void show(const std::vector<std::wstring>& names);

    HWND box;
    WorkerThread<std::vector<std::string>> reading;
    PopupHold<std::vector<std::wstring>> hold;
    std::vector<std::wstring> listed;
    // The text while the list is open and nothing is picked yet.
    std::optional<std::wstring> text_before_dropdown;
};
