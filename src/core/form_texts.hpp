// The texts the settings window shows, shared by every front end.
#pragma once

namespace form_texts {

inline constexpr const char* window_title = "Wi-Fi Setting Tool";

inline constexpr const char* ip_label = "IP:";
inline constexpr const char* netmask_label = "Netmask:";
inline constexpr const char* gateway_label = "Gateway:";
inline constexpr const char* ssid_label = "SSID:";
inline constexpr const char* password_label = "Password:";

inline constexpr const char* initial_ip = "192.168.1.100";
inline constexpr const char* initial_netmask = "255.255.255.0";
inline constexpr const char* initial_gateway = "192.168.1.1";

inline constexpr const char* set_button = "Set Wi-Fi";

inline constexpr const char* error_title = "!";
inline constexpr const char* incomplete_error = "Please input all items!";
inline constexpr const char* control_characters_error =
    "Items must not contain line breaks or control characters!";
inline constexpr const char* invalid_text_error =
    "Items must not contain broken characters (text that is no valid Unicode)!";

// The question asked when values look wrong, and the check box beside the passphrase.
inline constexpr const char* check_title = "Check the settings";
inline constexpr const char* send_anyway = "Send anyway?";
inline constexpr const char* show_password = "Show";

// The printer row: which printer a click writes to, and a serial port's speed.
inline constexpr const char* printer_label = "Printer:";
inline constexpr const char* speed_label = "Speed:";
inline constexpr const char* choose_printer_error = "Please choose the printer!";

// The status line under the button: while a send runs, and how the last one ended.
inline constexpr const char* sending = "Sending\u2026";
inline constexpr const char* sent_at = "Sent to the printer at";
inline constexpr const char* not_sent = "Not sent: ";
// The reason when the driver's write returned 0 and the driver gave no words of its
// own.
inline constexpr const char* write_not_taken = "the printer did not take the settings";

// What a click handler writes on standard error before the description of an
// exception that ended the click.
inline constexpr const char* click_failed = "Set Wi-Fi failed:";

}  // namespace form_texts
