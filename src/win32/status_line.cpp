#include "status_line.hpp"

#include "form/windows_text.hpp"
#include "form_controls.hpp"

StatusLine::StatusLine(HWND master, int id) : line(create_text_line(master, id)) {}

void StatusLine::show_text(const std::string& text, const std::function<void()>& make_room) {
    show_progress(text, make_room);
    // Screen readers announce the line by its name; tell them it changed.
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, line, OBJID_CLIENT, CHILDID_SELF);
}

void StatusLine::show_progress(const std::string& text, const std::function<void()>& make_room) {
    SetWindowTextW(line, wide_from_utf8(text).c_str());
    // A text longer than the room kept for it makes the window taller.
    make_room();
}
