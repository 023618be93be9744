// Holds back the closing of a window while the click flow says it may not close yet
// (a send runs); the flow closes the window itself once the send has ended, so that no
// write is cut off and the printer always sees its close.
#pragma once

#include <QObject>
#include <functional>

class QWidget;

class CloseDuringSend : public QObject {
  public:
    // Watches `window`'s close events; `may_close` answers each of them.
    CloseDuringSend(QWidget* window, std::function<bool()> may_close);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* window_;
    std::function<bool()> may_close_;
};
