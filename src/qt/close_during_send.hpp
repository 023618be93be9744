// Holds back the closing of a window while a send cycle runs and closes it once the
// cycle has ended, so that no write is cut off and the printer always sees its close.
#pragma once

#include <QObject>
#include <functional>

class QWidget;

class CloseDuringSend : public QObject {
  public:
    // Watches `window`'s close events; `sending` says whether a cycle runs now.
    CloseDuringSend(QWidget* window, std::function<bool()> sending);

    // Called when a cycle has ended: closes the window if a close was held back.
    void send_finished();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* window_;
    std::function<bool()> sending_;
    bool close_requested_ = false;
};
