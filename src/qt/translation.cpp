#include "translation.hpp"

#include <QCoreApplication>
#include <QLibraryInfo>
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
    // Qt's own texts, the boxes' buttons among them, from the system's Qt
    // translations (qt6-translations-l10n); without them they stay English.
    static QTranslator qt_texts;
    if (qt_texts.load(QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China),
                      "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&qt_texts);
    }
}

QString translated(const char* source) {
    return QCoreApplication::translate(window_text_context, source);
}

std::string translate_window_text(const char* source) {
    return translated(source).toStdString();
}
