// The settings window in native Win32 controls: five labelled entries and the
// "Set Wi-Fi" button on the top-level window given to it.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "printer.hpp"
#include "wifi_settings.hpp"

class WifiSettingTool {
  public:
    // Fills master (owned by the caller) with the form and sizes it; touches no
    // printer. From here on master's window procedure passes its messages to
    // handle_message.
    explicit WifiSettingTool(HWND master);
    ~WifiSettingTool();
    WifiSettingTool(const WifiSettingTool&) = delete;
    WifiSettingTool& operator=(const WifiSettingTool&) = delete;

    // Checks the form, then either shows the error box or runs one send cycle.
    void set_wifi();
    void send_to_printer(const WifiCommandBlock& message);

    // Handles one of master's messages; false leaves it to the default procedure.
    // Nothing thrown leaves it: exceptions must not unwind through system frames.
    bool handle_message(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) noexcept;

    // The tool that fills `master`, or nullptr.
    static WifiSettingTool* of(HWND master);

  private:
    HWND add_label(int row, const char* text);
    HWND add_entry(int id, const char* initial_text, DWORD style = 0);
    void apply_font_and_layout(UINT dpi);
    void on_set_button_clicked() noexcept;
    void show_error(const char* text);
    std::string text_of(HWND entry) const;

    HWND master;
    HWND ip_label;
    HWND ip_entry;
    HWND netmask_label;
    HWND netmask_entry;
    HWND gateway_label;
    HWND gateway_entry;
    HWND ssid_label;
    HWND ssid_entry;
    HWND password_label;
    HWND password_entry;
    HWND set_button;
    HFONT font = nullptr;
    // The printer of the most recent click, dropped when the next click replaces it.
    std::unique_ptr<Printer> dev;
};
