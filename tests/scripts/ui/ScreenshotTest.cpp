// Screenshots for the documentation, written only when ORVIK_SCREENSHOT_DIR
// names a folder (run under Xvfb with QT_QPA_PLATFORM=xcb for real windows).
#include "catalog/FieldIds.h"
#include "scripts/ScriptHeader.h"
#include "scripts/ScriptHost.h"
#include "scripts/download/DownloadClient.h"
#include "scripts/download/LoopbackServer.h"
#include "scripts/ui/ScriptResultsWin.h"
#include "scripts/ui/ScriptRun.h"
#include "scripts/ui/ScriptWindows.h"
#include "scripts/ui/WidgetScriptDialogs.h"
#include "settings/ui/WorkWin.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <iostream>

using namespace scripts;

namespace {

// Pumps the Qt event loop for `ms` milliseconds so that windows can lay out and paint before they
// are grabbed. Each processEvents pass is given at most 20 ms.
void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A poster drawn for the picture.
QByteArray poster()
{
    // Draws a 300×450 image with a vertical green gradient and centred title text. The bottom 200
    // pixels are left out of the text area. The result is encoded as JPEG at quality 90 and handed
    // to OfferPicture.
    QImage image(300, 450, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, 450);
    g.setColorAt(0, QColor(10, 40, 20));
    g.setColorAt(1, QColor(20, 160, 60));
    p.fillRect(image.rect(), g);
    p.setPen(QColor(200, 255, 200));
    QFont font = p.font();
    font.setPointSize(28);
    font.setBold(true);
    p.setFont(font);
    p.drawText(image.rect().adjusted(0, 0, 0, -200), Qt::AlignCenter, QStringLiteral("THE\nMATRIX"));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

TEST(Screenshots, ScriptRun)
{
    // The test is skipped unless the folder is set.
    const QString folder = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "ORVIK_SCREENSHOT_DIR is not set";
    QStringList written;
    // Each grab waits 250 ms and then saves into the folder. Only saves that succeed are added to
    // `written`, and the final check expects five.
    const auto save = [&](QWidget &w, const QString &name) {
        settle(250);
        const QString file = folder + QLatin1Char('/') + name;
        if (w.grab().save(file))
            written << file;
    };

    // The movie editor's search menu with the shipped scripts.
    QMenu menu;
    // The menu holds two script entries with no-op callbacks. It is popped up at (40, 40),
    // grabbed, and then hidden.
    FillSearchMenu(
        &menu,
        { { QStringLiteral("TMDb"), QStringLiteral("/Scripts/TMDb.rops") },
          { QStringLiteral("Wikidata"), QStringLiteral("/Scripts/Wikidata.rops") } },
        [](const QString &) {}, [] {});
    menu.popup(QPoint(40, 40));
    save(menu, QStringLiteral("script-search-menu.png"));
    menu.hide();

    // The pick tree.
    TPickTree tree;
    // An entry with an empty address acts as a heading. The entries after it sit under it, which
    // is why child(1) below picks the second film.
    tree.Add(QStringLiteral("Wikidata: Matrix"), {});
    tree.Add(QStringLiteral("Matrix (mathematical object)"),
             QStringLiteral("https://www.wikidata.org/wiki/Q1164516"));
    tree.Add(QStringLiteral("The Matrix (1999 film by the Wachowskis)"),
             QStringLiteral("https://www.wikidata.org/wiki/Q83495"));
    tree.Add(QStringLiteral("The Matrix Reloaded (2003 film)"),
             QStringLiteral("https://www.wikidata.org/wiki/Q189600"));
    tree.Add(QStringLiteral("The Matrix Revolutions (2003 film)"),
             QStringLiteral("https://www.wikidata.org/wiki/Q189437"));
    TPickTreeWin pick;
    // Execute is modal and blocks. The grab is therefore scheduled beforehand with a single-shot
    // timer, which selects an item, saves, and rejects so that Execute returns.
    QTimer::singleShot(300, [&] {
        pick.Tree->setCurrentItem(pick.Tree->topLevelItem(0)->child(1));
        save(pick, QStringLiteral("script-pick-tree.png"));
        pick.reject();
    });
    QString address;
    pick.Execute(QStringLiteral("Movie selection (Wikidata)"), tree, address);

    // Progress during a slow request, then the dead site's message.
    testsupport::LoopbackServer server;
    // The reply announces 250,000 bytes, sends 40,000, and then stalls. The request stays
    // unfinished while the progress window is grabbed.
    testsupport::Reply slow(200, "OK", QByteArray(40'000, 'x'));
    slow.announce = 250'000;
    slow.stall = true;
    server.route(QStringLiteral("/slow"), slow);
    // A shown owner gives the work window and the script dialogs a visible parent.
    QWidget owner;
    owner.resize(500, 300);
    owner.show();
    TWorkWin work(&owner);
    {
        TWidgetScriptDialogs dialogs(&owner, &work);
        Tclass_PScript host(&dialogs);
        TIniFile ini;
        TScriptInfo script(&ini);
        script.FileName = QStringLiteral("Wikidata.rops");
        script.Properties.Title = QStringLiteral("Wikidata");
        ASSERT_TRUE(host.Load(
            &script, QStringLiteral("begin GetPage('%1'); end.").arg(server.url("/slow").toString())));
        // Run(true) blocks. After 1.2 s the progress window is saved and the run cancelled, which
        // lets Run return.
        QTimer::singleShot(1200, [&] {
            save(work, QStringLiteral("script-progress.png"));
            host.Cancel();
        });
        host.Run(true);
    }
    {
        TWidgetScriptDialogs dialogs(&owner, &work);
        Tclass_PScript host(&dialogs);
        TIniFile ini;
        TScriptInfo script(&ini);
        script.FileName = QStringLiteral("Wikidata.rops");
        // This request is expected to fail and raise a modal message before PickTreeExec runs.
        ASSERT_TRUE(host.Load(&script,
                              QStringLiteral("var A: string; begin GetPage('http://127.0.0.1:9/search'); "
                                             "PickTreeExec(A); end.")));
        // The moment the message box appears is unknown, so a timer polls every 50 ms. On the
        // first modal widget it stops, schedules its own deletion, grabs the box, and closes it so
        // the run can finish.
        auto *timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [&, timer] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                timer->stop();
                timer->deleteLater();
                save(*box, QStringLiteral("script-dead-site.png"));
                box->close();
            }
        });
        timer->start(50);
        host.Run(true);
    }

    // The results window with a picture.
    TScriptResults results;
    // OldValues are the movie's current values. After Reset, each Set adds a script result that
    // the window shows beside the old value.
    results.OldValues.SetField(catalog::fOriginal_Title, QStringLiteral("Matrix"));
    results.OldValues.SetField(catalog::fYear, QStringLiteral("1999"));
    results.OldValues.SetField(catalog::fDirector, QStringLiteral("Wachowski"));
    results.Reset(ModifiableFieldSet());
    results.Set(catalog::fOriginal_Title, QStringLiteral("The Matrix"));
    results.Set(catalog::fYear, QStringLiteral("1999"));
    results.Set(catalog::fRelease_Date, QStringLiteral("1999-03-31"));
    results.Set(catalog::fDirector, QStringLiteral("Lana Wachowski, Lilly Wachowski"));
    results.Set(catalog::fWriter, QStringLiteral("Lana Wachowski"));
    results.Set(catalog::fGenre, QStringLiteral("science fiction film"));
    results.Set(catalog::fCast, QStringLiteral("Keanu Reeves (Neo) , Carrie-Anne Moss(Trinity)"));
    results.Set(catalog::fRunning_Time, QStringLiteral("136"));
    results.Set(catalog::fCountry, QStringLiteral("United States of America"));
    results.Set(catalog::fPlot_Original,
                QStringLiteral("The Matrix is a 1999 science fiction action film written "
                               "and directed by the Wachowskis."));
    results.Set(catalog::fWebsite, QStringLiteral("https://www.wikidata.org/wiki/Q83495"));
    // The poster is offered together with its source address.
    results.OfferPicture(poster(), QStringLiteral("https://commons.wikimedia.org/poster.jpg"));
    TScriptResultsWin win;
    QTimer::singleShot(300, [&] {
        save(win, QStringLiteral("script-results.png"));
        win.reject();
    });
    win.Execute(results.WindowTitle(QStringLiteral("Wikidata")), results);

    for (const QString &file : written)
        std::cout << "wrote " << file.toStdString() << std::endl;
    // The five grabs are the menu, the pick tree, the progress window, the dead-site message and
    // the results window.
    EXPECT_EQ(written.size(), 5);
}

} // namespace
