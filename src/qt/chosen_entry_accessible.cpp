/*
 * Gives a marked combo box an accessibility interface that presents its current entry as read-only
 * text. Marking and making are separate steps: expose_chosen_entry sets a property on the box, and
 * the factory chosen_entry_interface looks for it when asked for an object's interface. A box must
 * therefore be marked before its interface is first made. The interface keeps no copy of the
 * entry: name, value and text are read from the box at each query.
 */
#include "chosen_entry_accessible.hpp"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>

namespace {

// A box without this property reads as an invalid QVariant, whose toBool() is false, so unmarked
// boxes are passed over.
const char* const chosen_entry_property = "wifi_setting_tool_chosen_entry";

class ChosenEntryAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit ChosenEntryAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {
        // Qt reports objects connected to this signal as controlled by the box.
        addControllingSignal(QLatin1String("currentIndexChanged(int)"));
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            // The cast picks the address of the second base before it becomes void*; a plain
            // `this` would point at the wrong part of the object.
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    // As Qt's own box on Linux: the name is the chosen entry, and the row's label
    // names the box by its relation.
    QString text(QAccessible::Text kind) const override {
        if ((kind == QAccessible::Name || kind == QAccessible::Value) && !chosen().isEmpty()) {
            return chosen();
        }
        return QAccessibleWidget::text(kind);
    }

    // The list, which screen readers read while it is open.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child->object() == box()->view() ? 0 : -1;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = box()->view()->isVisible();
        state.collapsed = !state.expanded;
        return state;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        // Show-menu and press both toggle the list; other actions, such as taking the focus, go to
        // the base.
        if (name != showMenuAction() && name != pressAction()) {
            QAccessibleWidget::doAction(name);
        } else if (box()->view()->isVisible()) {
            box()->hidePopup();
        } else {
            box()->showPopup();
        }
    }

    // The text: the chosen entry, read only, with no caret and no selection.
    QString text(int start, int end) const override { return chosen().mid(start, end - start); }
    // Counted in UTF-16 units, as text(start, end) cuts: "Label" gives 5, and text(0, 5) returns
    // it whole.
    int characterCount() const override { return static_cast<int>(chosen().size()); }
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // One run without attributes covers the whole text, whatever offset is asked for.
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

  private:
    // Holds because the constructor takes nothing but a QComboBox.
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
    QString chosen() const { return box()->currentText(); }
};

}  // namespace

void expose_chosen_entry(QComboBox* box) {
    box->setProperty(chosen_entry_property, true);
}

QAccessibleInterface* chosen_entry_interface(const QString&, QObject* object) {
    auto* box = qobject_cast<QComboBox*>(object);
    if (box != nullptr && box->property(chosen_entry_property).toBool()) {
        return new ChosenEntryAccessible(box);
    }
    // With nullptr Qt goes on to its other factories, so other widgets keep their usual interface.
    return nullptr;
}
