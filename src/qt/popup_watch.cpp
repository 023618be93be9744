/*
 * One event filter on the popup's window turns its show and hide events into the two callbacks,
 * without holding either event back.
 */
#include "popup_watch.hpp"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>

namespace {

class PopupWatch : public QObject {
  public:
    PopupWatch(QObject* parent, std::function<void()> shown, std::function<void()> hidden)
        : QObject(parent), shown(std::move(shown)), hidden(std::move(hidden)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A filter runs ahead of its target, so the callback is done before the popup handles the
        // event.
        if (event->type() == QEvent::Show) {
            shown();
        } else if (event->type() == QEvent::Hide) {
            hidden();
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> shown;
    std::function<void()> hidden;
};

}  // namespace

QObject* watch_popup(QComboBox* box, std::function<void()> shown, std::function<void()> hidden) {
    auto* watch = new PopupWatch(box, std::move(shown), std::move(hidden));
    // The popup is the window that holds the list's view.
    box->view()->window()->installEventFilter(watch);
    // Deleting this object ends both callbacks, since Qt drops a destroyed filter by itself.
    return watch;
}
