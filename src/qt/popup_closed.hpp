// Hears of a combo box's popup going away, however it went: a pick, Escape, a click
// elsewhere, or Qt closing it when the window loses the focus (which skips
// QComboBox::hidePopup).
#pragma once

#include <functional>

class QComboBox;
class QObject;

// Calls `closed` each time the popup of `box` has been hidden, until the object
// returned (owned by `box`) is deleted: a box deletes it first when it goes, since its
// popup may still hide after the box's own members are gone.
QObject* when_popup_closes(QComboBox* box, std::function<void()> closed);
