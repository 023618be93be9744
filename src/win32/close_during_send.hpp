// Holds back the closing of the window while the click flow says it may not close yet
// (a send runs); the flow closes the window itself once the send has ended, so that no
// write is cut off and the printer always sees its close. Meanwhile the pointer over
// the window shows that it is working.
#pragma once

#include <windows.h>

#include <functional>

class CloseDuringSend {
  public:
    // `may_close` answers each close; `sending` says whether a send runs.
    CloseDuringSend(HWND master, std::function<bool()> may_close, std::function<bool()> sending);

    // Handles WM_CLOSE and WM_SETCURSOR; false leaves the message to the default procedure.
    bool handle_message(UINT message, LPARAM lparam, LRESULT& result);
    // Sets the pointer again over the window, after a send has started or ended.
    void refresh_pointer() const;

  private:
    HWND master;
    std::function<bool()> may_close;
    std::function<bool()> sending;
};
