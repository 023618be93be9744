// What the settings window tells screen readers beyond Qt's defaults: the top level
// is a window with its title, the status line is a notification whose news they
// speak wherever the focus is, the printer row's text is its chosen entry
// (chosen_entry_accessible), and a passphrase typed into an entry that hides it
// reaches no accessibility event.
#pragma once

#include <functional>

class QWidget;

// Installs the hooks, once per process; before the first accessibility query, so
// that the top level's interface is made by them.
void install_accessibility_hooks();

// Marks `window` as the tool's top level, exposed with the window role.
void expose_as_window(QWidget* window);

// Runs `change` with every accessibility event of `widget` kept from screen readers:
// Qt tells them of each new text and name itself, and a line that holds the focus is
// read out at each.
void without_telling(QWidget* widget, const std::function<void()>& change);

// Marks `line` as the window's notification line (the notification role).
void expose_as_notification(QWidget* line);
// Has screen readers speak `line`'s name now, wherever the focus is: a notification
// that shows is read out (the Linux bus has no other announcement this Qt can make).
void announce(QWidget* line);
