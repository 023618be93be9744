// The icon the window shows in its title bar and the task bar: the one its desktop
// entry names.
#pragma once

#include <QIcon>

// The name of the desktop entry (wifi-setting-tool.desktop) and of its icon.
inline constexpr const char* desktop_entry_name = "wifi-setting-tool";

// The icon from the desktop's icon theme, where the package installed it; where no
// theme has it (a run from the build folder), the same picture built into the program.
QIcon program_icon();
