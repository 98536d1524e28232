// The movie editor window: the movie picture on the Movie Info tab, the
// screenshots, the picture windows they open, and the picture files of OK.
#include "catalog/FieldIds.h"
#include "catalog/Movie.h"
#include "editor/EntryPages.h"
#include "editor/ui/CustomWin.h"
#include "editor/ui/EntryDialogRunner.h"
#include "editor/ui/MovieFieldTab.h"
#include "editor/ui/MovieInfoFrm.h"
#include "editor/ui/PictureArea.h"
#include "editor/ui/ThumbTab.h"
#include "media/PictureSave.h"
#include "media/ui/ImagePreview.h"
#include "media/ui/ImageViewer.h"
#include "settings/Translation.h"
#include "settings/ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTabWidget>

using namespace catalog;
using namespace editor;

void TMovieInfoFrm::BuildPictures()
{
    // The picture area is added as a side panel only when the Movie Info tab exists.
    m_pictureArea = new TPictureArea;
    if (TMovieFieldTab *info = FieldTab(MovieTab::MovieInfo))
        info->AddSidePanel(m_pictureArea);
    connect(m_pictureArea, &TPictureArea::PreviewRequested, this, &TMovieInfoFrm::OpenPicturePreview);
    connect(m_thumbTab, &TThumbTab::MainPictureChosen, this, [this](const QImage &image) {
        // Choosing a screenshot as the main picture sets it in the picture area and switches to
        // Movie Info, so the user sees the result.
        m_pictureArea->SetImage(image);
        m_tabs->setCurrentIndex(int(MovieTab::MovieInfo));
    });
    connect(m_thumbTab, &TThumbTab::ViewerRequested, this, &TMovieInfoFrm::OpenImageViewer);
}

void TMovieInfoFrm::SetPictureFolders(const QString &pictures, const QString &thumbnails,
                                      std::function<qint64()> nextNumber)
{
    m_picturesFolder = pictures;
    m_thumbnailsFolder = thumbnails;
    m_nextNumber = std::move(nextNumber);
}

bool TMovieInfoFrm::ThumbnailsChanged() const
{
    return m_thumbTab->IsChanged();
}

bool TMovieInfoFrm::PictureChanged() const
{
    return m_pictureArea->IsChanged();
}

QString TMovieInfoFrm::PictureCaption() const
{
    QString title;
    if (auto *box = qobject_cast<QComboBox *>(Control(fOriginal_Title)))
        title = box->currentText();
    const auto *year = qobject_cast<QLabel *>(Control(fYear));
    const QString yearText = year ? year->text().trimmed() : QString();
    // A blank year or "0" gives the title alone; for example, "Alien" with 1979 gives "Alien
    // (1979)".
    if (yearText.isEmpty() || yearText == QLatin1String("0"))
        return title;
    return QStringLiteral("%1 (%2)").arg(title, yearText);
}

void TMovieInfoFrm::OpenPicturePreview()
{
    // When there is no image, no preview opens.
    if (m_pictureArea->Image().isNull())
        return;
    ShowPicturePreview(this, m_settings, m_pictureArea->File(), m_pictureArea->Image(), PictureCaption(),
                       m_pictureArea->IsChanged());
}

void TMovieInfoFrm::OpenImageViewer(int current)
{
    QList<TImageThumbf::Item> items;
    // The items keep the thumb tab's order, so the viewer's indexes match the tab's indexes both
    // going in and coming back.
    for (int i = 0; i < m_thumbTab->Count(); ++i)
        items << TImageThumbf::Item { m_thumbTab->ItemPath(i), m_thumbTab->ItemText(i) };
    TImageThumbf viewer(this, m_settings);
    // The seconds and repeat values are in-out; a cancelled dialog returns false and leaves them
    // unchanged.
    viewer.SetOptionsDialog([](QWidget *parent, int &seconds, bool &repeat) {
        TCustomWin dialog(parent, int(EntryPage::AutoAdvance), Tr("Auto Advance"));
        dialog.edtMiliSecond->setText(QString::number(seconds));
        dialog.cbRepeat->setChecked(repeat);
        if (!RunEntryDialog(dialog))
            return false;
        seconds = dialog.DelaySeconds();
        repeat = dialog.cbRepeat->isChecked();
        return true;
    });
    viewer.Load(items, current, PictureCaption());
    viewer.exec();
    // A negative index means the viewer has no current item, and the tab's selection is left as it
    // was.
    if (viewer.Current() >= 0)
        m_thumbTab->Select(viewer.Current());
}

bool TMovieInfoFrm::WritePictures(media::PictureFileWrites &writes)
{
    // Without a loaded movie there is nothing to write, and the step reports success.
    if (!m_movie)
        return true;
    media::PictureNaming naming;
    naming.title = m_movie->Field(fOriginal_Title);
    // When no number callback is set, a non-numeric ArchiveID gives 0 through toLongLong.
    naming.number = m_nextNumber ? m_nextNumber() : m_movie->Field(fArchiveID).toLongLong();
    QString error;
    // The old PICTURE name is passed along, and the field is renamed only after the cover was
    // written.
    if (m_pictureArea->IsChanged() && !m_picturesFolder.isEmpty()) {
        QString name;
        if (!media::WriteCover(m_pictureArea->Image(), m_picturesFolder, m_movie->Field(fPicture),
                               m_pictureArea->Quality(), naming, writes, name, &error)) {
            // The files already written during this OK are rolled back, and returning false stops
            // OK before any rows are stored.
            writes.Rollback();
            MessageBox::Error(this, error);
            return false;
        }
        m_movie->SetField(fPicture, name);
    }
    if (m_thumbTab->IsChanged() && !m_thumbnailsFolder.isEmpty()) {
        QList<media::StoredThumb> stored;
        for (int i = 0; i < m_movie->ThumbCount(); ++i)
            stored << media::StoredThumb { m_movie->Thumb(i)->THUMBNAILID, m_movie->Thumb(i)->PATH };
        const QList<media::ThumbItem> items = m_thumbTab->Items();
        QProgressDialog progress(Tr("Please wait..."), QString(), 0, int(items.size()), this);
        progress.setWindowTitle(Tr("Thumbnails saving"));
        progress.setWindowModality(Qt::WindowModal);
        // The progress dialog appears only when writing takes longer than 400 ms, and the empty
        // cancel text leaves it without a cancel button.
        progress.setMinimumDuration(400);
        const media::ThumbWriteResult result =
            media::WriteThumbs(items, stored, m_thumbnailsFolder, naming, writes, [&](int done, int total) {
                progress.setLabelText(
                    Tr("Thumbnails saving (%d/%d)")
                        .replace(QLatin1String("%d/%d"), QStringLiteral("%1/%2").arg(done).arg(total)));
                progress.setValue(done);
            });
        progress.reset();
        if (!result.error.isEmpty()) {
            writes.Rollback();
            MessageBox::Error(this, result.error);
            return false;
        }
        // Unreadable screenshots only cause a warning; OK goes on without them.
        if (!result.skipped.isEmpty()) {
            QStringList names;
            for (const QString &path : result.skipped)
                names << QFileInfo(path).fileName();
            MessageBox::Warning(
                this,
                Tr("These screenshots hold no picture the program can read and are left out:") +
                    QStringLiteral("\n") + names.join(u'\n'));
        }
        // All rows are removed from the last one down and rebuilt from result.rows, so the movie's
        // screenshots become exactly the written rows, in order, each given only its text and file
        // name.
        while (m_movie->ThumbCount() > 0)
            m_movie->RemoveThumb(m_movie->ThumbCount() - 1);
        for (const media::ThumbRow &row : result.rows) {
            TThumb *thumb = m_movie->AddThumb();
            thumb->INFOTEXT = row.text;
            thumb->PATH = row.fileName;
        }
    }
    return true;
}
