/*
 * Looks up the themed icon, with an embedded picture as fallback.
 */
#include "program_icon.hpp"

QIcon program_icon() {
    return QIcon::fromTheme(desktop_entry_name, QIcon(":/icons/wifi-setting-tool.png"));
}
