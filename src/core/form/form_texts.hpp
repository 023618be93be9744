// The texts the settings window shows, shared by every front end, in English: each
// window shows them through its translation point.
#pragma once

#include "form/message.hpp"

namespace form_texts {

inline constexpr const char* window_title = TRANSLATABLE("WifiSettingTool", "Wi-Fi Setting Tool");

inline constexpr const char* ip_label = TRANSLATABLE("WifiSettingTool", "IP:");
inline constexpr const char* netmask_label = TRANSLATABLE("WifiSettingTool", "Netmask:");
inline constexpr const char* gateway_label = TRANSLATABLE("WifiSettingTool", "Gateway:");
inline constexpr const char* ssid_label = TRANSLATABLE("WifiSettingTool", "SSID:");
inline constexpr const char* password_label = TRANSLATABLE("WifiSettingTool", "Password:");

inline constexpr const char* initial_ip = "192.168.1.100";
inline constexpr const char* initial_netmask = "255.255.255.0";
inline constexpr const char* initial_gateway = "192.168.1.1";

inline constexpr const char* set_button = TRANSLATABLE("WifiSettingTool", "Set Wi-Fi");

inline constexpr const char* error_title = TRANSLATABLE("WifiSettingTool", "!");
inline constexpr const char* incomplete_error =
    TRANSLATABLE("WifiSettingTool", "Please input all items!");
inline constexpr const char* control_characters_error =
    TRANSLATABLE("WifiSettingTool", "Items must not contain line breaks or control characters!");
inline constexpr const char* invalid_text_error =
    TRANSLATABLE("WifiSettingTool",
                 "Items must not contain broken characters (text that is not valid Unicode)!");

// The question asked when values look wrong, and the check box beside the passphrase.
inline constexpr const char* check_title = TRANSLATABLE("WifiSettingTool", "Check the settings");
inline constexpr const char* send_anyway = TRANSLATABLE("WifiSettingTool", "Send anyway?");
inline constexpr const char* show_password = TRANSLATABLE("WifiSettingTool", "Show");

// The printer row: which printer a click writes to, and a serial port's speed.
inline constexpr const char* printer_label = TRANSLATABLE("WifiSettingTool", "Printer:");
inline constexpr const char* speed_label = TRANSLATABLE("WifiSettingTool", "Speed:");
inline constexpr const char* choose_printer_error =
    TRANSLATABLE("WifiSettingTool", "Please choose the printer!");
// The row while nothing is connected, and the box of a click then.
inline constexpr const char* no_printer_connected =
    TRANSLATABLE("WifiSettingTool", "No printer is connected");
inline constexpr const char* no_printer_error = TRANSLATABLE(
    "WifiSettingTool",
    "No printer is connected. Connect the printer by USB and switch it on. A serial port is "
    "listed only where this computer has one: a USB serial adapter counts once it is "
    "plugged in.");
// The row while serial ports but no USB printer are listed, and the box of a click
// then: a serial port is not known to be a printer, so the operator chooses it.
inline constexpr const char* no_usb_printer_connected = TRANSLATABLE(
    "WifiSettingTool", "No USB printer is connected: connect one, or choose a serial port");
inline constexpr const char* no_usb_printer_error =
    TRANSLATABLE("WifiSettingTool",
                 "No USB printer is connected: connect one and switch it on, or choose the serial "
                 "port the printer is on.");

// The status line under the button: while a send runs, and how the last one ended.
inline constexpr const char* sending = TRANSLATABLE("WifiSettingTool", "Sending…");
// Once a send has run a while: the seconds it has run so far.
inline constexpr const char* sending_for = TRANSLATABLE("WifiSettingTool", "Sending… %1 s");
inline constexpr const char* sent_at =
    TRANSLATABLE("WifiSettingTool", "Sent to the printer at %1 (%2).");
inline constexpr const char* sent_at_time =
    TRANSLATABLE("WifiSettingTool", "Sent to the printer at %1.");
// A serial port tells only that the bytes left it, not that a printer took them.
inline constexpr const char* sent_through_port_at = TRANSLATABLE(
    "WifiSettingTool",
    "Sent out through the serial port %1 at %2 (%3); the port cannot tell whether a printer "
    "took the settings.");
inline constexpr const char* sent_through_port_at_time = TRANSLATABLE(
    "WifiSettingTool",
    "Sent out through the serial port %1 at %2; the port cannot tell whether a printer took the "
    "settings.");
inline constexpr const char* not_sent = TRANSLATABLE("WifiSettingTool", "Not sent: %1");
// The reason when the driver's write returned 0 and the driver gave no words of its
// own (the maker's library): most often no printer is connected, or it is off.
inline constexpr const char* write_not_taken = TRANSLATABLE(
    "WifiSettingTool", "the printer did not take the settings (is it connected and switched on?)");

// The question a close gets once a send has run a while; Yes ends the program with
// the driver's call still running.
inline constexpr const char* close_during_send_title =
    TRANSLATABLE("WifiSettingTool", "Still sending");
inline constexpr const char* close_during_send_question =
    TRANSLATABLE("WifiSettingTool",
                 "The printer has not finished taking the settings (for %1 s). Close anyway? "
                 "The settings may not have reached it.");

// What a click handler writes on standard error before the description of an
// exception that ended the click.
inline constexpr const char* click_failed = "Set Wi-Fi failed:";

}  // namespace form_texts
