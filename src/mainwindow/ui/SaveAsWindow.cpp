/*
 * Copies the open catalog to a new file, optionally with configuration files, pictures and
 * thumbnails. The constructor ticks the three boxes from the SaveDB form settings and the
 * destructor writes them back, so the choices are kept whether the window was saved or closed.
 * save asks for the target, stores its folder, builds the list of source and target pairs with
 * saveAsCopyList and hands it to runSaveAs together with a progress callback and a callback that
 * snapshots the database. The window is accepted only when save returns true.
 */
#include "mainwindow/ui/SaveAsWindow.h"

#include "catalog/DataModule.h"
#include "catalog/SqliteDb.h"
#include "mainwindow/SaveAsPlan.h"
#include "settings/AppInfo.h"
#include "settings/ProgramSettings.h"
#include "settings/ShellHelpers.h"
#include "settings/Translation.h"
#include "settings/ui/FileDialog.h"
#include "settings/ui/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace mainwindow {

SaveAsWindow::SaveAsWindow(catalog::TMM &mm, TOrvikMcSettings &settings, QWidget *parent)
    : QDialog(parent)
    , m_mm(mm)
    , m_settings(settings)
{
    setWindowTitle(Tr(" Save Database"));
    auto *layout = new QVBoxLayout(this);
    // Starts out showing the catalog's path; during the copy the progress callback replaces it
    // with each target.
    m_status = new QLabel(mm.CatalogPath(), this);
    m_status->setWordWrap(true);
    layout->addWidget(m_status);
    TSettingsSaveDBOptions &saveDb = *m_settings.Forms().SaveDB;
    m_config = new QCheckBox(Tr("Save Config Files"), this);
    m_config->setChecked(saveDb.AddConfig());
    m_pictures = new QCheckBox(Tr("Save Pictures"), this);
    m_pictures->setChecked(saveDb.AddPicture());
    m_thumbnails = new QCheckBox(Tr("Save Thumbnails"), this);
    m_thumbnails->setChecked(saveDb.AddThumbnails());
    for (QCheckBox *box : { m_config, m_pictures, m_thumbnails })
        layout->addWidget(box);
    m_progress = new QProgressBar(this);
    layout->addWidget(m_progress);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *saveButton = buttons->addButton(Tr("Save"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Close);
    layout->addWidget(buttons);
    // Save has the accept role but is wired to clicked, not to the box's accepted signal, so the
    // window closes only when save returns true and stays open if the file dialog is cancelled.
    connect(saveButton, &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
    // The Close button has the reject role, so the box's rejected signal closes the window without
    // saving.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Wide enough for its title beside the window manager's buttons (the
    // title was cut in the narrow window).
    const QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    // Example: a title 100 px wide gives 100 * 2 + 160 = 360; one 150 px wide gives 460, which
    // beats the 360 floor.
    setMinimumWidth(std::max(360, QFontMetrics(titleFont).horizontalAdvance(windowTitle()) * 2 + 160));
}

SaveAsWindow::~SaveAsWindow()
{
    // Runs however the window closes, so the ticks are stored even when nothing was saved.
    TSettingsSaveDBOptions &saveDb = *m_settings.Forms().SaveDB;
    saveDb.SetAddConfig(m_config->isChecked());
    saveDb.SetAddPicture(m_pictures->isChecked());
    saveDb.SetAddThumbnails(m_thumbnails->isChecked());
}

bool SaveAsWindow::save()
{
    // SetPath below stores the folder with a trailing '/', which lets the default file name be
    // appended directly.
    QString folder = m_settings.Folders().Path(FolderId::DatabaseSave);
    QString file = FileDialog::SaveFileName(this, Tr("Save As..."), folder + QStringLiteral("Orvikmc.ovk"),
                                            Tr("Orvik Movie Catalog Files(*.ovk)"));
    // An empty name means the file dialog was cancelled.
    if (file.isEmpty())
        return false;
    if (QFileInfo(file).suffix().isEmpty()) {
        // The dialog asked about replacing the name as typed, not this one.
        file += QStringLiteral(".ovk");
        // Only the name with ".ovk" appended is checked here; for example "backup" becomes
        // "backup.ovk", and the question is asked only if that file exists.
        if (QFileInfo::exists(file) &&
            !MessageBox::Confirm(this,
                                 Tr("The file \"%1\" exists already.\r\n\r\nDo you want to replace it?")
                                     .arg(QDir::toNativeSeparators(file))))
            return false;
    }
    // Example: "/data/backup.ovk" leaves "/data/" as the folder, which becomes the next default.
    folder = QFileInfo(file).absolutePath() + QLatin1Char('/');
    m_settings.Folders().SetPath(FolderId::DatabaseSave, folder);
    SaveAsOptions options;
    options.configFiles = m_config->isChecked();
    options.pictures = m_pictures->isChecked();
    options.thumbnails = m_thumbnails->isChecked();
    // Only the file name of the settings file is passed, without its directory, and only when the
    // settings have a file.
    if (!m_settings.FileName().isEmpty())
        options.settingsFileName = QFileInfo(m_settings.FileName()).fileName();
    const auto pairs = saveAsCopyList(m_mm, file, AppFolder(), options);
    runSaveAs(
        pairs, folder, options,
        [this](int done, int total, const QString &target) {
            m_progress->setMaximum(total);
            m_progress->setValue(done);
            m_status->setText(target);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
        [this](const QString &target) {
            // True when snapshotCatalog wrote the database to the target; false hands the target
            // back to runSaveAs.
            if (snapshotCatalog(m_mm.Connection(), target))
                return true;
            // The file copy that follows gets as much of the log as can be
            // written back now.
            try {
                // A failure of the checkpoint is ignored, and false is still returned.
                m_mm.Connection().executeNative(QStringLiteral("PRAGMA wal_checkpoint(FULL)"));
            } catch (const std::exception &) {
            }
            return false;
        });
    // The target folder is opened once runSaveAs returns, and save reports true whatever the
    // individual copies did.
    OpenDocument(folder);
    return true;
}

} // namespace mainwindow
