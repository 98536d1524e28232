#pragma once

#include "catalog/FieldCatalogue.h"
#include "scripts/IniFile.h"
#include "scripts/ScriptHeader.h"

#include <QDateTime>
#include <QStringList>
#include <memory>
#include <vector>

namespace scripts {

// The user's limits of one script: the fields it must not change and
// whether it may bring a picture.
struct TScriptFields
{
    catalog::FieldSet Excluded;
    bool Picture = true;
};

// Fields.Excluded: catalogue names of modifiable fields joined with "|".
catalog::FieldSet ParseExcluded(const QString &text);
QString FormatExcluded(const catalog::FieldSet &excluded);

// One script and its catalogue entry (a section of Scripts.ini named by the
// script's file name).
class TScriptInfo
{
public:
    explicit TScriptInfo(TIniFile *catalogue);

    TIniFile *Catalogue = nullptr; // not owned
    QString Path; // folder with a trailing separator
    QString FileName;
    TScriptProperties Properties;
    TScriptOptions Options;
    TScriptFields Fields;
    QList<QPair<QString, QString>> Statics;
    QString Date;

    QString FullPath() const { return Path + FileName; }
    // The title, or the file name when it is empty.
    QString DisplayTitle() const;
    // The current value of an option (exact name); -1 when there is none.
    int OptionValue(const QString &name) const;
    TScriptOption *FindOption(const QString &name) const;

    // Reads the entry; a catalogue entry whose date differs from `stamp` is
    // rebuilt from the file's header, keeping the user's choices. Throws a
    // std::runtime_error when the file cannot be read.
    void Load(const QDateTime &stamp);
    // Writes the entry into the catalogue image (optionally under a new path).
    void Save(const QString &newFullPath = {});

private:
    void readCurrent(const QString &section);
    void rebuild(const QString &section);
};

// The script catalogue: the listed scripts, the Scripts.ini image and the
// languages of the listed scripts.
class TScriptList
{
public:
    // An empty list with the catalogue opened.
    explicit TScriptList(const QString &cataloguePath);
    // Every plain file of `folder` matching `mask` ("*.rops"), by last-write time.
    TScriptList(const QString &cataloguePath, const QString &folder, const QString &mask);
    // Exactly one file, if it exists.
    static std::unique_ptr<TScriptList> ForFile(const QString &cataloguePath, const QString &file);

    int Count() const { return int(m_items.size()); }
    TScriptInfo *At(int index) const { return m_items.at(size_t(index)).get(); }
    TIniFile &Catalogue() { return m_catalogue; }
    const QStringList &Languages() const { return m_languages; }

    // Writes Scripts.ini; false with Error() when it cannot be written (the
    // entries stay in memory).
    bool Save();
    QString Error() const { return m_catalogue.Error(); }
    TScriptInfo *Find(const QString &fullPath) const;
    // Loads and appends the script at fullPath (an empty path appends an empty
    // entry); nullptr when it cannot be read.
    TScriptInfo *Add(const QString &fullPath = {});

private:
    TScriptInfo *addFile(const QString &fullPath, const QDateTime &stamp);
    void addLanguage(const QString &language);

    TIniFile m_catalogue;
    std::vector<std::unique_ptr<TScriptInfo>> m_items;
    QStringList m_languages;
};

// A script chosen for the movie editor's search menu.
struct TWebScript
{
    QString Title;
    QString Path;
    friend bool operator==(const TWebScript &, const TWebScript &) = default;
};
using TWebScriptList = QList<TWebScript>;

// The default menu when the user has chosen none: the scripts shipped in
// `scriptsFolder` that exist, by title.
TWebScriptList DefaultWebScripts(const QString &cataloguePath, const QString &scriptsFolder);

} // namespace scripts
