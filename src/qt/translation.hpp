// The window's translation point in Qt: the Simplified Chinese catalogue, compiled
// into the program, installed when the user's interface language asks for it, with
// Qt's own translations for its boxes' buttons.
#pragma once

#include <QString>
#include <string>

// Installs the catalogue and Qt's own (qtbase_zh_CN) once for the process when Qt's
// first interface language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) is Simplified Chinese.
void install_window_translation();

// A window text (form_texts, a TRANSLATABLE sentence) in the window's language.
QString translated(const char* source);
std::string translate_window_text(const char* source);
