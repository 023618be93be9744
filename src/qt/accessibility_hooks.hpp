// What the settings window tells screen readers beyond Qt's defaults: the top level
// is a window with its title, and a passphrase typed into an entry that hides it
// reaches no accessibility event.
#pragma once

class QWidget;

// Installs both hooks, once per process; before the first accessibility query, so
// that the top level's interface is made by them.
void install_accessibility_hooks();

// Marks `window` as the tool's top level, exposed with the window role.
void expose_as_window(QWidget* window);
