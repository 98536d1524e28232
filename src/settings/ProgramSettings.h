#pragma once

#include "settings/FormSettings.h"
#include "settings/OptionSettings.h"
#include "settings/SettingsFile.h"

// The folders kept under Folders, in file order.
enum class FolderId {
    PictureSave,
    PictureOpen,
    Media,
    LastScript,
    Import,
    DatabaseOpen,
    ExportSave,
    ExportHtmlTemp,
    CurDatabase,
    DatabaseSave,
    ToolOptionDir,
    MovieHtmlTemp,
    MultiMovieDir,
    CurrentMultiUpdate,
    Count
};

const char *FolderName(FolderId id);

class TSettingsFolders : public TSettingsBase
{
public:
    // appFolder ends with "/"; it gives the defaults of the template folders.
    explicit TSettingsFolders(const QString &appFolder)
        : m_appFolder(appFolder)
    {
    }
    TSettingsFolder &Folder(FolderId id) { return *m_folders[static_cast<size_t>(id)]; }
    QString Path(FolderId id) { return Folder(id).Path(); }
    void SetPath(FolderId id, const QString &path) { Folder(id).SetPath(path); }

protected:
    void DefineSection() override;
    void ReleaseSection() override;

private:
    QString m_appFolder;
    std::array<std::unique_ptr<TSettingsFolder>, static_cast<size_t>(FolderId::Count)> m_folders;
};

#define ORVIK_LASTVALUES_KEYS(X) X(TEXT, Top250LastUpdate, "")

class TSettingsLastValues : public TSettingsBase
{
    ORVIK_SETTINGS_KEYS(ORVIK_LASTVALUES_KEYS)
public:
    // The Reopen list of the main window.
    std::unique_ptr<TSettingsMRU> MRU;

protected:
    void DefineSection() override;
    void ReleaseSection() override;
};

class TSettingsRoot : public TSettingsBase
{
public:
    TSettingsRoot(const QString &appFolder, SecretStore *secrets)
        : m_appFolder(appFolder)
        , m_secrets(secrets)
    {
    }

    std::unique_ptr<TSettingsForms> Forms;
    std::unique_ptr<TSettingsOptions> Options;
    std::unique_ptr<TSettingsFolders> Folders;
    std::unique_ptr<TSettingsLastValues> LastValues;

protected:
    void DefineSection() override;
    void ReleaseSection() override;

private:
    QString m_appFolder;
    SecretStore *m_secrets;
};

// The program settings file (AppFolder + "OrvikMovieCatalog.xml"). Loading
// never fails and always builds the whole section tree; a file with a root of
// another name loses its content.
class TOrvikMcSettings : public TSettingsFile
{
public:
    static constexpr const char *kRootName = "OrvikMc";

    // appFolder: the program's folder ending with "/" (defaults of the template
    // folders); secrets: where the proxy password goes (default: the process store).
    explicit TOrvikMcSettings(const QString &fileName, const QString &appFolder,
                              SecretStore *secrets = nullptr);
    ~TOrvikMcSettings() override;

    void Load(const QString &fileName = QString()) override;

    TSettingsRoot &Root() { return *m_root; }
    TSettingsForms &Forms() { return *m_root->Forms; }
    TSettingsOptions &Options() { return *m_root->Options; }
    TSettingsFolders &Folders() { return *m_root->Folders; }
    TSettingsLastValues &LastValues() { return *m_root->LastValues; }

private:
    QString m_appFolder;
    SecretStore *m_secrets;
    std::unique_ptr<TSettingsRoot> m_root;
};
