/*
 * An event filter on the window swallows each close event for which the callback answers false.
 */
#include "close_during_send.hpp"

#include <QEvent>
#include <QWidget>

CloseDuringSend::CloseDuringSend(QWidget* window, std::function<bool()> may_close)
    : QObject(window), window_(window), may_close_(std::move(may_close)) {
    window->installEventFilter(this);
}

bool CloseDuringSend::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Close && !may_close_()) {
        // Eating the event is not enough: a close event starts out accepted, and Qt closes the
        // window unless it is ignored.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
