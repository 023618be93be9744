/*
 * An event filter on the popup's window turns its hide events into calls of the callback, and is
 * handed back so that the caller can end the watch by deleting it.
 */
#include "popup_closed.hpp"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>

namespace {

class PopupHidden : public QObject {
  public:
    PopupHidden(QObject* parent, std::function<void()> closed)
        : QObject(parent), closed(std::move(closed)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only observed: the event still goes on to the popup.
        if (event->type() == QEvent::Hide) {
            closed();
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> closed;
};

}  // namespace

QObject* when_popup_closes(QComboBox* box, std::function<void()> closed) {
    auto* watch = new PopupHidden(box, std::move(closed));
    // The popup is the window that holds the list's view.
    box->view()->window()->installEventFilter(watch);
    return watch;
}
