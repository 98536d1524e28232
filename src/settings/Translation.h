#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Translation of visible texts through GNU gettext, text domain "default".
// Catalogues live in <locale folder>/<code>/LC_MESSAGES/default.mo; the
// language can be switched while the program runs. Every text shown to the
// user passes through Tr() at the moment it is shown.

QString Tr(const char *text);
QString Tr(const QString &text);

// Marks a text for extraction without translating it (tables of captions that
// are translated later, when shown).
constexpr const char *TrNoop(const char *text)
{
    return text;
}

namespace Translation {

// Binds the text domain to a folder holding <code>/LC_MESSAGES/default.mo.
void setLocaleFolder(const QString &folder);
QString localeFolder();

// Switches the language ("de", "tr", "en", ...). An empty code or one without a
// catalogue shows the texts as written.
void setLanguage(const QString &code);
QString language();

// The text a shown text was translated from by the latest Tr() call that
// gave it, in any language used so far this run; empty when none did.
QByteArray sourceOf(const QString &shown);

// Language codes that have a catalogue in the locale folder, sorted.
QStringList installedLanguages();

// The English name of an ISO 639 language code ("de" -> "German"), for the
// language menu; the code itself when it names no known language.
QString languageName(const QString &code);

// Called after every setLanguage, so open windows can put their texts through
// Tr() again. Returns an id for removeLanguageListener.
int addLanguageListener(std::function<void()> listener);
void removeLanguageListener(int id);

} // namespace Translation
