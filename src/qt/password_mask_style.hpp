// The passphrase entry's style: the application's own, with one "*" shown for each
// character typed where Qt's style would show a bullet. A style of its own rather than
// a style sheet, which would bring Qt's style-sheet engine into the window's start
// and memory for one character.
#pragma once

#include <QProxyStyle>

class PasswordMaskStyle : public QProxyStyle {
  public:
    // Owned by `entry`, and its style from now on.
    static void apply_to(QWidget* entry);

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returned = nullptr) const override;
};
