// The card rendered from a real catalog through MovieCardSource, and the
// Save As copy list read from the same catalog.
#include "catalog/DataModule.h"
#include "catalog/FieldIds.h"
#include "catalog/Movie.h"
#include "catalog/MovieSQL.h"
#include "catalog/MovieStore.h"
#include "catalog/Schema.h"
#include "catalog/SqliteDb.h"
#include "mainwindow/CardTemplate.h"
#include "mainwindow/MovieCardSource.h"
#include "mainwindow/SaveAsPlan.h"
#include "support/TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace catalog;
using namespace mainwindow;

namespace {

class CatalogCard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The catalog file must exist before OpenCatalog. PicturesFolder is asked for only after
        // the catalog is open, so the folder is created below.
        path = dir.file(QStringLiteral("card.ovk"));
        createCatalogFile(path);
        mm.OpenCatalog(path);
        // Metropolis has two discs and two cast entries, with a blank before the first "(" and
        // none before the second. The tests read back these blanks exactly as written.
        addMovie(QStringLiteral("Metropolis"), QStringLiteral("metropolis.jpg"),
                 QStringLiteral("Brigitte Helm (Maria) , Alfred Abel(Joh)"), 2);
        // Detour has no discs and no cast, and its picture path leads out of the Pictures folder.
        // The card gives P=no for it, and the Save As list leaves it out.
        addMovie(QStringLiteral("Detour"), QStringLiteral("../outside.jpg"), QString(), 0);
        QDir().mkpath(mm.PicturesFolder());
        // Only Metropolis's picture exists on disk. This is why FILEEXISTS gives yes for that
        // movie alone.
        dir.write(QStringLiteral("Pictures/metropolis.jpg"), "jpeg");
    }

    void addMovie(const QString &title, const QString &picture, const QString &cast, int discs)
    {
        TMovie movie;
        movie.SetField(fOriginal_Title, title);
        movie.SetField(fPicture, picture);
        movie.SetField(fCast, cast);
        for (int i = 1; i <= discs; ++i) {
            TDisc *disc = movie.AddDisc();
            disc->DISCNAME = QStringLiteral("Disc %1").arg(i);
            // Disc i is 700 × i large, so the two discs of Metropolis are 700 and 1400.
            disc->VIDEO_FILESIZE = 700 * i;
        }
        // Append opens a new row in QArchive, and SaveMovie then fills and stores it together with
        // its discs and cast.
        mm.QArchive.Append();
        SaveMovie(mm, movie, MovieSaveParts::all());
    }

    QString render(const QString &title, const QString &text)
    {
        // Locate moves the archive to the movie, and the card source reads whatever record is
        // current. EXPECT_TRUE reports a title that was not found but still renders, so the test
        // fails with a message instead of stopping.
        EXPECT_TRUE(mm.QArchive.Locate(QStringLiteral("ORIGINAL_TITLE"), title));
        return card::valuePass(text, source);
    }

    testsupport::TempDir dir;
    QString path;
    TMM mm;
    // Members are built in declaration order: sql needs mm, and source needs both mm's datasets
    // and sql. Moving these above mm would hand them an object that is not built yet.
    TMovieSQL sql { mm };
    MovieCardSource source { mm.movieDatasets(), sql };
};

// The lines end in CRLF because a block drops the last character of its body and the two
// characters after its end marker. With CRLF lines, each repeated line loses only its line break.
const QString kTemplate = QStringLiteral("T=[$ORIGINAL_TITLE]\r\n"
                                         "[$ITEM_DISCBEGIN]\r\n"
                                         "D=[$DISCNAME]\r\n"
                                         "[$ITEM_DISCEND]\r\n"
                                         "C=[$CDCOUNT]\r\n"
                                         "[$ITEM_CASTBEGIN]\r\n"
                                         "<[$CAST_ACTOR]|[$CAST_CHARACTER]>\r\n"
                                         "[$ITEM_CASTEND]\r\n"
                                         "P=[$FILEEXISTS(\"<$PICTURE>\")THEN=\"yes\"ELSE=\"no\"]\r\n");

TEST_F(CatalogCard, RendersTheMovieWithDiscsCastAndFileTest)
{
    const QString page = render(QStringLiteral("Metropolis"), kTemplate);
    EXPECT_TRUE(page.contains(QStringLiteral("T=Metropolis"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("D=Disc 1")));
    EXPECT_TRUE(page.contains(QStringLiteral("D=Disc 2")));
    EXPECT_TRUE(page.contains(QStringLiteral("C=2")));
    // The cast parts are not trimmed: "Brigitte Helm " keeps the blank before "(", and " Alfred
    // Abel" keeps the blank after the comma.
    EXPECT_TRUE(page.contains(QStringLiteral("<Brigitte Helm |Maria>")));
    EXPECT_TRUE(page.contains(QStringLiteral("< Alfred Abel|Joh>")));
    EXPECT_TRUE(page.contains(QStringLiteral("P=yes")));
}

TEST_F(CatalogCard, MovieWithoutDiscsOrPicture)
{
    const QString page = render(QStringLiteral("Detour"), kTemplate);
    EXPECT_TRUE(page.contains(QStringLiteral("T=Detour")));
    // With no discs the disc block emits nothing, so no "D=" line is present at all.
    EXPECT_FALSE(page.contains(QStringLiteral("D=")));
    EXPECT_TRUE(page.contains(QStringLiteral("C=0")));
    EXPECT_TRUE(page.contains(QStringLiteral("P=no")));
}

TEST_F(CatalogCard, CastCursorKeepsTheLastEntry)
{
    // The first render leaves the cast cursor on Metropolis's last entry. Detour has no cast, so
    // CAST_ACTOR outside a block still gives " Alfred Abel".
    render(QStringLiteral("Metropolis"), kTemplate);
    EXPECT_EQ(render(QStringLiteral("Detour"), QStringLiteral("[$CAST_ACTOR]")).toStdString(),
              " Alfred Abel");
}

TEST_F(CatalogCard, SaveAsListsPlainPicturesOnly)
{
    SaveAsOptions options;
    options.pictures = true;
    options.configFiles = true;
    const QString target = dir.file(QStringLiteral("copy/new.ovk"));
    // "/app/" is the folder the settings files are copied from. Pictures and config files are both
    // asked for, which gives five pairs of source and destination.
    const auto pairs = saveAsCopyList(mm, target, QStringLiteral("/app/"), options);
    ASSERT_EQ(pairs.size(), 5u); // catalog, three settings files, one picture
    EXPECT_EQ(pairs[0].first, mm.CatalogPath());
    EXPECT_EQ(pairs[1].first.toStdString(), "/app/DropFields.xml");
    // Only metropolis.jpg is listed, copied into a Pictures folder beside the target. Detour's
    // "../" picture is not a plain picture name.
    EXPECT_TRUE(pairs[4].second.endsWith(QStringLiteral("copy/Pictures/metropolis.jpg")));
    options = {};
    // With default options, only the catalog itself is copied.
    EXPECT_EQ(saveAsCopyList(mm, target, QStringLiteral("/app/"), options).size(), 1u);
    options.configFiles = true;
    // Naming a settings file adds it as the last pair, copied into the target's folder under the
    // same name.
    options.settingsFileName = QStringLiteral("OrvikMovieCatalog.xml");
    EXPECT_EQ(saveAsCopyList(mm, target, QStringLiteral("/app/"), options).back().second,
              dir.file(QStringLiteral("copy/OrvikMovieCatalog.xml")));
}

// The movies just saved may still sit in the catalog's write-ahead log: the
// copy holds them all, and replaces an older copy.
TEST_F(CatalogCard, SaveAsCopyHoldsEveryMovieSaved)
{
    // Opens its own connection to a file and counts the movies, which gives -1 when the query
    // returns no row.
    auto movies = [](const QString &file) {
        SqlConnection db;
        db.open(file);
        SqlStatement st = db.prepareNative(QStringLiteral("SELECT count(*) FROM ARCHIVE"));
        return st.step() ? st.int64(0) : -1;
    };
    const QString folder = dir.file(QStringLiteral("copy/"));
    const QString target = folder + QStringLiteral("new.ovk");
    QDir().mkpath(folder);
    // An older file already sits at the target, so a count of 2 proves that the copy replaced it.
    dir.write(QStringLiteral("copy/new.ovk"), "an older copy");
    const auto pairs = saveAsCopyList(mm, target, QStringLiteral("/app/"), SaveAsOptions());
    // The catalog is written through snapshotCatalog on the open connection instead of a plain
    // file copy, so rows still held in the write-ahead log reach the copy. One file is copied.
    const int copied = runSaveAs(pairs, folder, SaveAsOptions(), {},
                                 [&](const QString &file) { return snapshotCatalog(mm.Connection(), file); });
    EXPECT_EQ(copied, 1);
    EXPECT_EQ(movies(target), 2);
    // No ".part" file is left beside the target after a successful copy.
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral(".part")));
    EXPECT_EQ(movies(mm.CatalogPath()), 2) << "the open catalog stays as it was";

    // A folder that cannot be written keeps what it has.
    EXPECT_FALSE(snapshotCatalog(mm.Connection(), dir.file(QStringLiteral("missing/folder/new.ovk"))));
    // Writing into a folder that does not exist fails, and it leaves no ".part" file behind.
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("missing/folder/new.ovk.part"))));
}

} // namespace
