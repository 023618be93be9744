// Hears of a combo box's popup showing and going away, however it went: a pick,
// Escape, a click elsewhere, or Qt closing it when the window loses the focus (which
// skips QComboBox::hidePopup). Only a popup that really shows is heard of: Qt opens
// none for an empty list, although showPopup is called.
#pragma once

#include <functional>

class QComboBox;
class QObject;

// Calls `shown` each time the popup of `box` has shown and `hidden` each time it has
// been hidden, until the object returned (owned by `box`) is deleted: a box deletes it
// first when it goes, since its popup may still hide after the box's own members are
// gone.
QObject* watch_popup(QComboBox* box, std::function<void()> shown, std::function<void()> hidden);
