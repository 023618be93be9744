#include "translation.hpp"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include "form/interface_language.hpp"
#include "form/message.hpp"

void install_window_translation() {
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    const QStringList languages = QLocale::system().uiLanguages();
    if (languages.isEmpty() || !is_simplified_chinese(languages.front().toStdString())) {
        return;
    }
    // Lives as long as the process: the application keeps a pointer to it.
    static QTranslator translator;
    if (translator.load(QString(":/i18n/") + simplified_chinese_catalogue)) {
        QCoreApplication::installTranslator(&translator);
    }
}

QString translated(const char* source) {
    return QCoreApplication::translate(window_text_context, source);
}

std::string translate_window_text(const char* source) {
    return translated(source).toStdString();
}
