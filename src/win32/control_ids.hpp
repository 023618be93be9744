// The control identifiers of the settings window. None of them is IDOK or IDCANCEL,
// so a dialog key the system turns into a command presses nothing.
#pragma once

namespace control_ids {

inline constexpr int ip_entry = 101;
inline constexpr int netmask_entry = 102;
inline constexpr int gateway_entry = 103;
inline constexpr int ssid_entry = 104;
inline constexpr int password_entry = 105;
inline constexpr int show_password = 106;
inline constexpr int printer_box = 107;
inline constexpr int speed_box = 108;
inline constexpr int set_button = 110;
inline constexpr int save_record_button = 111;
inline constexpr int status_line = 120;
inline constexpr int first_label = 201;  // the labels are 201 ... 207, row by row

}  // namespace control_ids
