#include "status_line.hpp"

#include "form/windows_text.hpp"
#include "form_controls.hpp"
#include "live_region.hpp"

StatusLine::StatusLine(HWND master, int id) : line(create_text_line(master, id)) {
    // Without the setting screen readers take the announcements for noise; the
    // window works as well without it.
    mark_as_live_region(line);
}

void StatusLine::show_text(const std::string& text, const std::function<void()>& make_room) {
    show_progress(text, make_room);
    // Screen readers read the line by its name; tell them it changed, and, as the line
    // is a live region, have them speak it wherever the focus is.
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, line, OBJID_CLIENT, CHILDID_SELF);
    announce_live_region(line);
}

void StatusLine::show_progress(const std::string& text, const std::function<void()>& make_room) {
    SetWindowTextW(line, wide_from_utf8(text).c_str());
    // A text longer than the room kept for it makes the window taller.
    make_room();
}
