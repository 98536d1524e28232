#include "settings/Translation.h"

#include <QDir>
#include <QHash>
#include <QLocale>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <libintl.h>

// glibc's message-catalogue counter: bumping it makes gettext drop its cache of
// looked-up texts, which a language switch at run time needs.
extern "C" int _nl_msg_cat_cntr;

namespace {

constexpr const char *kDomain = "default";

struct State
{
    QString folder;
    QString language;
    bool initialised = false;
    int nextListener = 1;
    QList<QPair<int, std::function<void()>>> listeners;
    QHash<QString, QByteArray> sources; // text shown -> the text it was translated from
};

constexpr qsizetype kMaxSources = 20000;

State &state()
{
    static State s;
    return s;
}

void ensureMessagesLocale()
{
    State &s = state();
    if (s.initialised)
        return;
    s.initialised = true;
    // gettext ignores LANGUAGE under the plain "C" locale; C.UTF-8 behaves the
    // same for everything else and lets the chosen language through.
    const char *current = std::setlocale(LC_MESSAGES, "");
    if (!current || std::strcmp(current, "C") == 0 || std::strcmp(current, "POSIX") == 0)
        std::setlocale(LC_MESSAGES, "C.UTF-8");
    bind_textdomain_codeset(kDomain, "UTF-8");
    textdomain(kDomain);
}

} // namespace

QString Tr(const char *text)
{
    if (!text || !*text)
        return QString();
    if (state().folder.isEmpty())
        return QString::fromUtf8(text);
    QString shown = QString::fromUtf8(dgettext(kDomain, text));
    // Remembered, so that a window can put a text it shows through Tr()
    // again in another language (a bound keeps texts that are no captions
    // from filling it).
    State &s = state();
    if (s.sources.size() < kMaxSources || s.sources.contains(shown))
        s.sources.insert(shown, QByteArray(text));
    return shown;
}

QString Tr(const QString &text)
{
    if (text.isEmpty())
        return text;
    return Tr(text.toUtf8().constData());
}

namespace Translation {

void setLocaleFolder(const QString &folder)
{
    ensureMessagesLocale();
    state().folder = folder;
    bindtextdomain(kDomain, QFile::encodeName(folder).constData());
    ++_nl_msg_cat_cntr;
}

QString localeFolder()
{
    return state().folder;
}

void setLanguage(const QString &code)
{
    ensureMessagesLocale();
    state().language = code;
    // "en" has no catalogue of its own, so it shows the texts as written.
    const QByteArray value = code.isEmpty() ? QByteArray("en") : code.toUtf8();
    ::setenv("LANGUAGE", value.constData(), 1);
    ++_nl_msg_cat_cntr;
    // A copy: a listener may add or remove listeners.
    const auto listeners = state().listeners;
    for (const auto &entry : listeners)
        entry.second();
}

QString language()
{
    return state().language;
}

QByteArray sourceOf(const QString &shown)
{
    return state().sources.value(shown);
}

QStringList installedLanguages()
{
    QStringList result;
    const QDir dir(state().folder);
    for (const QString &code : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (QFile::exists(dir.filePath(code + QStringLiteral("/LC_MESSAGES/default.mo"))))
            result << code;
    }
    return result;
}

QString languageName(const QString &code)
{
    const QLocale locale(code);
    if (code.isEmpty() || locale.language() == QLocale::C)
        return code;
    return QLocale::languageToString(locale.language());
}

int addLanguageListener(std::function<void()> listener)
{
    State &s = state();
    const int id = s.nextListener++;
    s.listeners.append({ id, std::move(listener) });
    return id;
}

void removeLanguageListener(int id)
{
    auto &list = state().listeners;
    list.removeIf([id](const auto &entry) { return entry.first == id; });
}

} // namespace Translation
