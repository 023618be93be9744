#include "accessibility_hooks.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <utility>

#include "chosen_entry_accessible.hpp"

namespace {

const char* const window_property = "wifi_setting_tool_window";
const char* const notification_property = "wifi_setting_tool_notification";

QAccessibleInterface* window_interface(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget != nullptr && widget->isWindow() && widget->property(window_property).toBool()) {
        // A plain QWidget would be a "filler"; screen readers look for a window at
        // the top, named by its title.
        return new QAccessibleWidget(widget, QAccessible::Window);
    }
    return nullptr;
}

// Named by its accessible name, which the status line keeps equal to its text.
QAccessibleInterface* notification_interface(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget != nullptr && widget->property(notification_property).toBool()) {
        return new QAccessibleWidget(widget, QAccessible::Notification);
    }
    return nullptr;
}

bool hides_its_text(QObject* object) {
    const auto* entry = qobject_cast<QLineEdit*>(object);
    return entry != nullptr && entry->echoMode() != QLineEdit::Normal;
}

QString masked(const QString& text) {
    return QString(text.size(), QLatin1Char('*'));
}

QAccessible::UpdateHandler platform_handler = nullptr;

void forward(QAccessibleEvent* event) {
    if (platform_handler != nullptr) {
        platform_handler(event);
        return;
    }
    // Without a handler Qt hands the event to the platform's bridge; ours steps
    // aside for that one call.
    QAccessible::UpdateHandler ours = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(ours);
}

// The widget taking the focus, from its FocusIn until Qt's accessibility Focus event
// for it, which Qt raises only after the widget has handled the FocusIn. An entry
// moves its caret and selection while it handles it, and a screen reader that hears
// of a caret in a field it does not know has the focus takes the focus to be there
// already: the Focus event that follows then says nothing (Orca, on a first visit to
// an empty entry). The screen reader reads the text and selection with the focus.
QPointer<QWidget> taking_focus;

// The widget whose events are kept from screen readers now (without_telling).
QWidget* untold = nullptr;

class FocusInWatch : public QObject {
  public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
            taking_focus = static_cast<QWidget*>(watched);
            // No Focus event follows in a window that is not active: the hold ends
            // with this turn of the event loop at the latest.
            QTimer::singleShot(0, this, [] { taking_focus = nullptr; });
        }
        return false;
    }
};

bool is_taking_focus(QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    return widget != nullptr && taking_focus != nullptr &&
           (widget == taking_focus || taking_focus->isAncestorOf(widget));
}

// Text events of an entry that hides its text carry one "*" per character, as the
// entry shows it: the screen reader hears that a character was typed, and no program
// on the accessibility bus learns which.
void mask_hidden_text(QAccessibleEvent* event, QObject* object) {
    if (object == nullptr || !hides_its_text(object)) {
        forward(event);
        return;
    }
    switch (event->type()) {
        case QAccessible::TextInserted: {
            const auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
            QAccessibleTextInsertEvent safe(object, inserted->changePosition(),
                                            masked(inserted->textInserted()));
            forward(&safe);
            return;
        }
        case QAccessible::TextRemoved: {
            const auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
            QAccessibleTextRemoveEvent safe(object, removed->changePosition(),
                                            masked(removed->textRemoved()));
            forward(&safe);
            return;
        }
        case QAccessible::TextUpdated: {
            const auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
            QAccessibleTextUpdateEvent safe(object, updated->changePosition(),
                                            masked(updated->textRemoved()),
                                            masked(updated->textInserted()));
            forward(&safe);
            return;
        }
        default:
            forward(event);
            return;
    }
}

void tell_screen_readers(QAccessibleEvent* event) {
    QObject* object = event->object();
    if (object == nullptr && event->accessibleInterface() != nullptr) {
        object = event->accessibleInterface()->object();
    }
    if (object != nullptr && object == untold) {
        return;
    }
    switch (event->type()) {
        case QAccessible::TextCaretMoved:
        case QAccessible::TextSelectionChanged:
            if (is_taking_focus(object)) {
                return;
            }
            break;
        case QAccessible::Focus:
            taking_focus = nullptr;
            break;
        default:
            break;
    }
    mask_hidden_text(event, object);
}

}  // namespace

void install_accessibility_hooks() {
    static const bool installed = [] {
        QAccessible::installFactory(window_interface);
        QAccessible::installFactory(notification_interface);
        QAccessible::installFactory(chosen_entry_interface);
        platform_handler = QAccessible::installUpdateHandler(tell_screen_readers);
        QCoreApplication::instance()->installEventFilter(
            new FocusInWatch(QCoreApplication::instance()));
        return true;
    }();
    (void)installed;
}

void expose_as_window(QWidget* window) {
    window->setProperty(window_property, true);
}

void without_telling(QWidget* widget, const std::function<void()>& change) {
    QWidget* const before = std::exchange(untold, widget);
    change();
    untold = before;
}

void expose_as_notification(QWidget* line) {
    line->setProperty(notification_property, true);
}

void announce(QWidget* line) {
    QAccessibleEvent shown(line, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}
