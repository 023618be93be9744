/*
 * A one-shot event filter waits for the window's first paint event, queues the work on the
 * window's event loop and then deletes itself.
 */
#include "after_first_frame.hpp"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace {

class FirstFrame : public QObject {
  public:
    FirstFrame(QWidget* window, std::function<void()> work)
        : QObject(window), window(window), work(std::move(work)) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window && event->type() == QEvent::Paint) {
            // Removed at once, since deleteLater acts only when control is back in the event loop:
            // a second paint before that would queue the already moved-from work.
            window->removeEventFilter(this);
            // Queued behind the paint, which Qt finishes and puts on the display first.
            QMetaObject::invokeMethod(
                window, [work = std::move(work)] { work(); }, Qt::QueuedConnection);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QWidget* window;
    std::function<void()> work;
};

}  // namespace

void after_first_frame(QWidget* window, std::function<void()> work) {
    new FirstFrame(window, std::move(work));
}
