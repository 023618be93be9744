// The printer row as screen readers get it: a combo box whose text is the entry
// chosen, so that reaching the row says which printer gets the settings. Qt's own
// combo box offers the chosen entry by no interface a screen reader reads for it
// (this Qt has no selection interface on the accessibility bus); this one reads it
// as the box's text, and keeps the list and the action that opens it.
#pragma once

class QComboBox;
class QObject;
class QAccessibleInterface;
class QString;

// Marks `box` as one whose chosen entry is its accessible text.
void expose_chosen_entry(QComboBox* box);

// The interface for a box marked so, or nullptr: an accessibility factory.
QAccessibleInterface* chosen_entry_interface(const QString& class_name, QObject* object);
