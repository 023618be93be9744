// The looks at the printer on the network, each on a thread of its own that nothing
// waits for: not a close, not the program's end (a look ends by itself within its
// bound). A thread touches no window: it posts its result to the window, whose handler
// hands it on; a result that comes after the window has gone is dropped.
#pragma once

#include <windows.h>

#include <functional>
#include <map>

#include "network/network_look.hpp"

class NetworkLooks {
  public:
    // `done_message` is posted to `window` with the look's number and result.
    NetworkLooks(HWND window, UINT done_message) : window(window), done_message(done_message) {}
    NetworkLooks(const NetworkLooks&) = delete;
    NetworkLooks& operator=(const NetworkLooks&) = delete;

    // Runs `look` on a thread of its own; `done` gets its result on the UI thread. A
    // look that no thread could be started for finds nothing.
    void start(std::function<LookResult()> look, std::function<void(LookResult)> done);
    // The window's handler of done_message.
    void on_done(WPARAM number, LPARAM result);

  private:
    HWND window;
    UINT done_message;
    WPARAM next_number = 0;
    std::map<WPARAM, std::function<void(LookResult)>> waiting;
};
