#include "status_line.hpp"

#include <QAccessible>
#include <QEvent>
#include <algorithm>

#include "accessibility_hooks.hpp"

namespace {

// Lines kept free before any text comes, so that the usual results and reasons fit
// without the window changing its size.
constexpr int reserved_lines = 4;

}  // namespace

StatusLine::StatusLine(QWidget* parent) : QLabel(parent) {
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    expose_as_notification(this);
    keep_room();
}

void StatusLine::show_text(const QString& text) {
    show_progress(text);
    // Screen readers read the line by its name; tell them it changed, once, and have
    // them speak it, though the focus is elsewhere.
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
    announce(this);
}

void StatusLine::show_progress(const QString& text) {
    // Qt itself would tell of the new text and name: the line holds the focus during a
    // send, and a screen reader would read out each second.
    without_telling(this, [this, &text] {
        setText(text);
        keep_room();
        setAccessibleName(text);
    });
}

void StatusLine::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    keep_room();
}

void StatusLine::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        keep_room();
    }
}

void StatusLine::keep_room() {
    const int needed =
        std::max(heightForWidth(width()), reserved_lines * fontMetrics().lineSpacing());
    if (minimumHeight() != needed) {
        setMinimumHeight(needed);
    }
}
