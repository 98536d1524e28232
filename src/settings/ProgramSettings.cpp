/*
 * Builds the top of the program settings tree: the root section with its Forms, Options, Folders
 * and LastValues children. Below them sit the fourteen folder sections under Folders and the MRU
 * list under LastValues. TOrvikMcSettings loads the file, prepares a root element of the expected
 * name and attaches a fresh TSettingsRoot to it. That root then attaches every child section in
 * turn.
 */
#include "settings/ProgramSettings.h"

#include "settings/AppInfo.h"

namespace {

constexpr const char *kFolderNames[] = {
    "PictureSave",   "PictureOpen",   "Media",          "LastScript",         "Import",
    "DatabaseOpen",  "ExportSave",    "ExportHtmlTemp", "CurDatabase",        "DatabaseSave",
    "ToolOptionDir", "MovieHtmlTemp", "MultiMovieDir",  "CurrentMultiUpdate",
};
// Keeps the names in step with FolderId: entry i is the element name of the FolderId with value i.
static_assert(std::size(kFolderNames) == static_cast<size_t>(FolderId::Count));

} // namespace

const char *FolderName(FolderId id)
{
    // id must be below FolderId::Count, because the index is not checked.
    return kFolderNames[static_cast<size_t>(id)];
}

void TSettingsFolders::DefineSection()
{
    for (size_t i = 0; i < m_folders.size(); ++i)
        m_folders[i] = MakeChild<TSettingsFolder>(kFolderNames[i]);
    // These defaults are written into the file, not merely used when reading. With appFolder "A/",
    // an empty ExportHtmlTemp becomes "A/Templates/Html/".
    if (Path(FolderId::MovieHtmlTemp).isEmpty())
        SetPath(FolderId::MovieHtmlTemp, m_appFolder + QStringLiteral("Templates/Movie/Default.htm"));
    if (Path(FolderId::ExportHtmlTemp).isEmpty())
        SetPath(FolderId::ExportHtmlTemp, m_appFolder + QStringLiteral("Templates/Html/"));
}

void TSettingsFolders::ReleaseSection()
{
    for (auto &folder : m_folders)
        folder.reset();
}

ORVIK_DEFINE_KEYS(TSettingsLastValues, ORVIK_LASTVALUES_KEYS)

void TSettingsLastValues::DefineSection()
{
    DefineKeys(Keys());
    MRU = MakeChild<TSettingsMRU>("MRU");
}

void TSettingsLastValues::ReleaseSection()
{
    MRU.reset();
}

void TSettingsRoot::DefineSection()
{
    Forms = MakeChild<TSettingsForms>("Forms");
    Options = MakeChild<TSettingsOptions>("Options", m_secrets);
    Folders = MakeChild<TSettingsFolders>("Folders", m_appFolder);
    LastValues = MakeChild<TSettingsLastValues>("LastValues");
}

void TSettingsRoot::ReleaseSection()
{
    // Children are released in the reverse of their creation order.
    LastValues.reset();
    Folders.reset();
    Options.reset();
    Forms.reset();
}

TOrvikMcSettings::TOrvikMcSettings(const QString &fileName, const QString &appFolder, SecretStore *secrets)
    : TSettingsFile(fileName)
    , m_appFolder(appFolder)
    , m_secrets(secrets)
{
    // The constructor loads at once, passing an empty file name to Load.
    Load();
}

TOrvikMcSettings::~TOrvikMcSettings() = default;

void TOrvikMcSettings::Load(const QString &fileName)
{
    // The old section tree is dropped before the document is reloaded, so no section is left
    // holding nodes of the previous content.
    m_root.reset();
    TSettingsFile::Load(fileName);
    PrepareRoot(kRootName, ProgramVersion());
    m_root = std::make_unique<TSettingsRoot>(m_appFolder, m_secrets);
    m_root->Attach(RootElement());
}
