/*
 * Keeps a catalogue image of script metadata, one section per script file name, in step with the
 * script files. TScriptList lists script files and makes a TScriptInfo for each, all sharing the
 * list's TIniFile. Load reuses a section whose Infos.Date matches the file's stamp; otherwise it
 * rebuilds the section from the script header, carrying over the user's option values, statics,
 * excluded fields and licence answer. TScriptInfo::Save writes one section into the image, and
 * TScriptList::Save writes the image out.
 */
#include "scripts/ScriptList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>

namespace scripts {

namespace {
const QString kDate = QStringLiteral("Infos.Date");
// At most the first 4 MiB of a script are read for its header on rebuild.
constexpr qint64 kMaxHeaderRead = 4 * 1024 * 1024;
} // namespace

// Names are split on '|'. Names that ModifiableFieldByName does not know (id below zero) are
// dropped, and empty text gives an empty set.
catalog::FieldSet ParseExcluded(const QString &text)
{
    catalog::FieldSet set;
    if (text.isEmpty())
        return set;
    for (const QString &name : text.split(u'|')) {
        const int id = ModifiableFieldByName(name);
        if (id >= 0)
            set = set | catalog::FieldSet { id };
    }
    return set;
}

// Ids that are not modifiable are left out of the '|'-joined names.
QString FormatExcluded(const catalog::FieldSet &excluded)
{
    QStringList names;
    for (int id : excluded.ids())
        if (IsModifiableField(id))
            names << FieldCatalogueName(id);
    return names.join(u'|');
}

TScriptInfo::TScriptInfo(TIniFile *catalogue)
    : Catalogue(catalogue)
{
}

QString TScriptInfo::DisplayTitle() const
{
    return Properties.Title.isEmpty() ? FileName : Properties.Title;
}

// The match is exact and case-sensitive, and the first option with the name wins. The pointer
// stays valid only until Options is cleared, as readCurrent and rebuild do.
TScriptOption *TScriptInfo::FindOption(const QString &name) const
{
    for (const auto &option : Options)
        if (option->Name == name)
            return option.get();
    return nullptr;
}

int TScriptInfo::OptionValue(const QString &name) const
{
    const TScriptOption *option = FindOption(name);
    return option ? option->Value : -1;
}

// FileName must be set first, because it names the section. The stored section is reused only when
// its date equals this stamp's text and the section exists; otherwise rebuild runs and may throw.
// An empty language becomes "?".
void TScriptInfo::Load(const QDateTime &stamp)
{
    const QString section = FileName;
    Date = ScriptTimeStamp(stamp);
    if (Catalogue->ReadString(section, kDate) == Date && Catalogue->SectionExists(section))
        readCurrent(section);
    else
        rebuild(section);
    if (Properties.Language.isEmpty())
        Properties.Language = QStringLiteral("?");
}

void TScriptInfo::readCurrent(const QString &s)
{
    const TIniFile &c = *Catalogue;
    Properties.Authors = c.ReadString(s, QStringLiteral("Infos.Authors"));
    Properties.Title = c.ReadString(s, QStringLiteral("Infos.Title"), FileName);
    Properties.Description = c.ReadString(s, QStringLiteral("Infos.Description"));
    Properties.Site = c.ReadString(s, QStringLiteral("Infos.Site"));
    Properties.Language = c.ReadString(s, QStringLiteral("Infos.Language"), QStringLiteral("?"));
    Properties.SiteIcon = c.ReadString(s, QStringLiteral("Infos.SiteIcon"), QStringLiteral("?"));
    Properties.Version = c.ReadString(s, QStringLiteral("Infos.Version"));
    Properties.Comments = c.ReadString(s, QStringLiteral("Infos.Comments"));
    Properties.License = c.ReadString(s, QStringLiteral("Infos.License"));
    Properties.LicenseAccepted = c.ReadInteger(s, QStringLiteral("Infos.LicenseAccepted"), 0);
    Properties.GetInfo = c.ReadBool(s, QStringLiteral("Infos.GetInfo"), false);
    Properties.OldFormat = c.ReadBool(s, QStringLiteral("Infos.OldFormat"), false);
    Options.clear();
    Statics.clear();
    // Keys are matched by prefix, and mid(8) and mid(7) strip "Options." and "Static.".
    // ParseOptionLine gets back the "name=value" line that Save split into key and value; a line
    // it rejects is skipped.
    for (const auto &[key, value] : c.Values(s)) {
        if (key.startsWith(u"Options.")) {
            auto option = std::make_unique<TScriptOption>();
            if (ParseOptionLine(key.mid(8) + u'=' + value, *option))
                Options.push_back(std::move(option));
        } else if (key.startsWith(u"Static.")) {
            Statics.append({ key.mid(7), value });
        }
    }
    Fields.Excluded = ParseExcluded(c.ReadString(s, QStringLiteral("Fields.Excluded")));
    Fields.Picture = c.ReadBool(s, QStringLiteral("Fields.Picture"), true);
}

void TScriptInfo::rebuild(const QString &s)
{
    TIniFile &c = *Catalogue;
    // The user's choices and all old pairs are read now, before the section is erased below.
    Fields.Excluded = ParseExcluded(c.ReadString(s, QStringLiteral("Fields.Excluded")));
    Fields.Picture = c.ReadBool(s, QStringLiteral("Fields.Picture"), true);
    const QList<QPair<QString, QString>> old = c.Values(s);
    const int licenseAccepted = c.ReadInteger(s, QStringLiteral("Infos.LicenseAccepted"), 0);

    // The file is opened before the erase, so an unreadable script throws with its old section
    // intact.
    QFile file(FullPath());
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("%1: %2").arg(FullPath(), file.errorString()).toStdString());
    const QByteArray head = file.read(kMaxHeaderRead);
    c.EraseSection(s);
    c.WriteString(s, kDate, Date);

    Options.clear();
    Statics.clear();
    Properties = {};
    const QString header = HeaderText(QString::fromUtf8(head));
    // Without a header the script is marked OldFormat, titled by its file name and given no
    // options.
    if (header.isEmpty()) {
        Properties.OldFormat = true;
        Properties.Title = FileName;
        Properties.LicenseAccepted = licenseAccepted;
    } else {
        QHash<QString, QString> infos;
        // A key repeated in the Infos block keeps its first value.
        for (const auto &[key, value] : HeaderBlock(header, QStringLiteral("Infos")))
            if (!infos.contains(key))
                infos.insert(key, value);
        Properties.Authors = infos.value(QStringLiteral("Authors"));
        Properties.Title = infos.value(QStringLiteral("Title"));
        if (Properties.Title.isEmpty())
            Properties.Title = FileName;
        Properties.Description = infos.value(QStringLiteral("Description"));
        Properties.Site = infos.value(QStringLiteral("Site"));
        Properties.Language = infos.value(QStringLiteral("Language"));
        Properties.SiteIcon = infos.value(QStringLiteral("SiteIcon"));
        Properties.Version = infos.value(QStringLiteral("Version"));
        Properties.Comments = infos.value(QStringLiteral("Comments"));
        Properties.License = infos.value(QStringLiteral("License"));
        // Any text but "0", a missing key included, turns GetInfo on.
        Properties.GetInfo = infos.value(QStringLiteral("GetInfo")) != u"0";
        Properties.OldFormat = false;
        Properties.LicenseAccepted = licenseAccepted;
        for (const auto &[key, value] : HeaderBlock(header, QStringLiteral("Options"))) {
            auto option = std::make_unique<TScriptOption>();
            if (!ParseOptionLine(key + u'=' + value, *option))
                continue;
            // An option starts at its header default. An old "Options.<name>" entry overrides it
            // with its first '|'-separated part when that part is an integer: "2|..." gives 2,
            // while "x|..." keeps the default. Old options absent from the header are dropped.
            option->Value = option->Default;
            for (const auto &[oldKey, oldValue] : old) {
                if (oldKey == u"Options." + option->Name) {
                    bool ok = false;
                    const int v = oldValue.section(u'|', 0, 0).trimmed().toInt(&ok);
                    if (ok)
                        option->Value = v;
                    break;
                }
            }
            Options.push_back(std::move(option));
        }
    }
    // Statics come only from the old section, so a rebuild keeps them unchanged.
    for (const auto &[key, value] : old)
        if (key.startsWith(u"Static."))
            Statics.append({ key.mid(7), value });
    Save();
}

void TScriptInfo::Save(const QString &newFullPath)
{
    // A new path moves the entry: Path becomes the native absolute folder plus a separator, and
    // the section below is named after the new file name.
    if (!newFullPath.isEmpty()) {
        const QFileInfo info(newFullPath);
        Path = QDir::toNativeSeparators(info.absolutePath()) + QDir::separator();
        FileName = info.fileName();
    }
    TIniFile &c = *Catalogue;
    const QString s = FileName;
    // The section is erased first, so keys not written below vanish from it.
    c.EraseSection(s);
    c.WriteString(s, kDate, Date);
    c.WriteString(s, QStringLiteral("Infos.Authors"), Properties.Authors);
    c.WriteString(s, QStringLiteral("Infos.Title"), Properties.Title);
    c.WriteString(s, QStringLiteral("Infos.Description"), Properties.Description);
    c.WriteString(s, QStringLiteral("Infos.Site"), Properties.Site);
    c.WriteString(s, QStringLiteral("Infos.Language"), Properties.Language);
    c.WriteString(s, QStringLiteral("Infos.SiteIcon"), Properties.SiteIcon);
    c.WriteString(s, QStringLiteral("Infos.Version"), Properties.Version);
    c.WriteString(s, QStringLiteral("Infos.Comments"), Properties.Comments);
    c.WriteString(s, QStringLiteral("Infos.License"), Properties.License);
    c.WriteInteger(s, QStringLiteral("Infos.LicenseAccepted"), Properties.LicenseAccepted);
    c.WriteBool(s, QStringLiteral("Infos.GetInfo"), Properties.GetInfo);
    c.WriteBool(s, QStringLiteral("Infos.OldFormat"), Properties.OldFormat);
    for (const auto &option : Options)
        c.WriteString(s, u"Options." + option->Name, FormatOptionLine(*option).mid(option->Name.size() + 1));
    for (const auto &[key, value] : Statics)
        c.WriteString(s, u"Static." + key, value);
    c.WriteString(s, QStringLiteral("Fields.Excluded"), FormatExcluded(Fields.Excluded));
    c.WriteBool(s, QStringLiteral("Fields.Picture"), Fields.Picture);
}

TScriptList::TScriptList(const QString &cataloguePath)
    : m_catalogue(cataloguePath)
{
}

TScriptList::TScriptList(const QString &cataloguePath, const QString &folder, const QString &mask)
    : m_catalogue(cataloguePath)
{
    const QDir dir(folder);
    // Only regular files matching the mask are listed, in name order. Dangling symbolic links are
    // skipped, and files that fail to load are left out by addFile.
    const QFileInfoList files = dir.entryInfoList({ mask }, QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &info : files) {
        if (info.isSymLink() && !info.exists())
            continue;
        addFile(info.absoluteFilePath(), info.lastModified());
    }
}

std::unique_ptr<TScriptList> TScriptList::ForFile(const QString &cataloguePath, const QString &file)
{
    auto list = std::make_unique<TScriptList>(cataloguePath);
    const QFileInfo info(file);
    if (info.isFile())
        list->addFile(info.absoluteFilePath(), info.lastModified());
    return list;
}

TScriptInfo *TScriptList::addFile(const QString &fullPath, const QDateTime &stamp)
{
    // The entry refers to this list's catalogue, so it must not outlive the list.
    auto info = std::make_unique<TScriptInfo>(&m_catalogue);
    const QFileInfo fi(fullPath);
    info->Path = fi.absolutePath() + u'/';
    info->FileName = fi.fileName();
    try {
        info->Load(stamp);
    } catch (const std::exception &) {
        return nullptr;
    }
    addLanguage(info->Properties.Language);
    m_items.push_back(std::move(info));
    return m_items.back().get();
}

void TScriptList::addLanguage(const QString &language)
{
    // Binary insertion keeps m_languages sorted and unique: adding "de" to ["en", "fr"] puts it
    // first, and adding "en" again changes nothing.
    const auto at = std::lower_bound(m_languages.begin(), m_languages.end(), language);
    if (at == m_languages.end() || *at != language)
        m_languages.insert(at, language);
}

bool TScriptList::Save()
{
    return m_catalogue.Save();
}

TScriptInfo *TScriptList::Find(const QString &fullPath) const
{
    // Both sides are made absolute, so relative and absolute spellings of one path match.
    const QString wanted = QFileInfo(fullPath).absoluteFilePath();
    for (const auto &item : m_items)
        if (QFileInfo(item->FullPath()).absoluteFilePath() == wanted)
            return item.get();
    return nullptr;
}

TScriptInfo *TScriptList::Add(const QString &fullPath)
{
    // An empty path appends a blank, unloaded entry whose language is not recorded.
    if (fullPath.isEmpty()) {
        m_items.push_back(std::make_unique<TScriptInfo>(&m_catalogue));
        return m_items.back().get();
    }
    const QFileInfo info(fullPath);
    if (!info.isFile())
        return nullptr;
    return addFile(info.absoluteFilePath(), info.lastModified());
}

TWebScriptList DefaultWebScripts(const QString &cataloguePath, const QString &scriptsFolder)
{
    TScriptList list(cataloguePath, scriptsFolder, QStringLiteral("*.rops"));
    TWebScriptList out;
    for (int i = 0; i < list.Count(); ++i)
        out.append({ list.At(i)->DisplayTitle(), list.At(i)->FullPath() });
    // Titles are sorted by locale-aware comparison, and equal titles keep no guaranteed order. The
    // temporary list's catalogue is never saved here.
    std::sort(out.begin(), out.end(), [](const TWebScript &a, const TWebScript &b) {
        return a.Title.localeAwareCompare(b.Title) < 0;
    });
    return out;
}

} // namespace scripts
