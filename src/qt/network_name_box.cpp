/*
 * Each reading is reduced to its names on the worker thread, then passes through the hold on the
 * UI thread: the hold either hands the names on at once or keeps them until the popup hides. Both
 * ways end in show_networks, which swaps the items and puts the entry's text, selection and edit
 * state back. Since the hold is used on the UI thread alone, it needs no lock.
 */
#include "network_name_box.hpp"

#include <QLineEdit>

#include "popup_watch.hpp"

NetworkNameBox::NetworkNameBox(Reader read_networks, QWidget* parent)
    : QComboBox(parent),
      reading(
          this, [read = std::move(read_networks)] { return networks_in_range(read()); },
          [this](const std::vector<std::string>& names) {
              if (const auto shown_now = hold.arrived(names)) {
                  show_networks(*shown_now);
              }
          }),
      popup_watch(watch_popup(
          this, [this] { hold.popup_shown(); },
          [this] {
              if (const auto waited = hold.popup_hidden()) {
                  show_networks(*waited);
              }
          })) {
    setEditable(true);
    // The text is exactly what was typed: nothing is added to the list on Return, and
    // nothing completes a name the operator began to type.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

QString NetworkNameBox::text() const {
    return currentText();
}

void NetworkNameBox::refresh() {
    reading.start();
}

NetworkNameBox::~NetworkNameBox() {
    // Left to the box's base class, which deletes its children, the watch would outlive `hold`,
    // which its callbacks use.
    delete popup_watch;
}

bool NetworkNameBox::is_refreshing() const {
    return reading.awaits_result() || hold.is_waiting();
}

void NetworkNameBox::showPopup() {
    refresh();
    QComboBox::showPopup();
}

void NetworkNameBox::show_networks(const std::vector<std::string>& names) {
    QStringList items;
    for (const std::string& name : names) {
        items << QString::fromStdString(name);
    }
    // The comparison is by position, so the same names in another order count as a change.
    const bool unchanged = [&] {
        if (items.size() != count()) {
            return false;
        }
        for (int i = 0; i < count(); ++i) {
            if (itemText(i) != items[i]) {
                return false;
            }
        }
        return true;
    }();
    if (unchanged) {
        return;
    }
    // Changing the items may select one and replace the text; the text stays the
    // operator's, with the cursor and selection where they were.
    QLineEdit* entry = lineEdit();
    const QString text = entry->text();
    const int cursor = entry->cursorPosition();
    const int selection_start = entry->selectionStart();
    const int selection_length = entry->selectedText().size();
    const bool was_modified = entry->isModified();
    {
        // Keeps the box from announcing the passing texts while its items change; the line edit's
        // own signals are not blocked.
        const QSignalBlocker blocker(this);
        clear();
        addItems(items);
        setCurrentIndex(-1);
    }
    // setText moves the cursor, drops the selection and clears the undo history, so it is called
    // only when the text really changed.
    if (entry->text() != text) {
        entry->setText(text);
    }
    // selectionStart is -1 without a selection. Only one of the two calls is made, because
    // setCursorPosition would clear a selection, while setSelection places the cursor itself.
    if (selection_start >= 0) {
        entry->setSelection(selection_start, selection_length);
    } else {
        entry->setCursorPosition(cursor);
    }
    // Comes after setText, which resets this flag.
    entry->setModified(was_modified);
}
