#include "close_during_send.hpp"

#include <QEvent>
#include <QWidget>

CloseDuringSend::CloseDuringSend(QWidget* window, std::function<bool()> sending)
    : QObject(window), window_(window), sending_(std::move(sending)) {
    window->installEventFilter(this);
}

void CloseDuringSend::send_finished() {
    if (close_requested_) {
        close_requested_ = false;
        window_->close();
    }
}

bool CloseDuringSend::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Close && sending_()) {
        close_requested_ = true;
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
