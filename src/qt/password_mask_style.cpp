/*
 * Answers one style hint itself and passes the others on to the proxied style.
 */
#include "password_mask_style.hpp"

#include <QWidget>

void PasswordMaskStyle::apply_to(QWidget* entry) {
    auto* style = new PasswordMaskStyle;
    // QWidget::setStyle takes no ownership; the parent deletes the style along with the entry.
    style->setParent(entry);
    entry->setStyle(style);
}

int PasswordMaskStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                 QStyleHintReturn* returned) const {
    if (hint == SH_LineEdit_PasswordCharacter) {
        return '*';
    }
    return QProxyStyle::styleHint(hint, option, widget, returned);
}
