#pragma once

// The sample catalog with the shipped report templates in a program folder
// of its own, settings beside them, and every dialog answered by a seam.

#include "../ReportFixture.h"
#include "exchange/report/ui/ReportTempf.h"
#include "settings/AppInfo.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/DialogRunner.h"
#include "settings/ui/FileDialog.h"
#include "settings/ui/MessageBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <memory>

namespace reportuitest {

using namespace reporttest;
using namespace exchange::report::ui;

// Pumps the Qt event loop until ms milliseconds have passed, each call running at most 10 ms, so
// pending resize and layout events reach the widgets before a test measures them.
inline void settle(int ms = 50)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

class ReportUiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        appFolder = app.path() + u'/';
        // The app folder is set before templates are copied and settings are built, because both
        // paths are taken from it; TearDown resets it to an empty string.
        SetAppFolder(appFolder);
        const QString folder = appFolder + kTemplateFolder;
        QDir().mkpath(folder);
        const QDir shipped(testsupport::sourcePath(QStringLiteral("resources/app/Templates/Report")));
        for (const QString &name : shipped.entryList(QDir::Files))
            QFile::copy(shipped.filePath(name), folder + name);
        settings = std::make_unique<TOrvikMcSettings>(app.file(QStringLiteral("Orvik.xml")), appFolder);
        MessageBox::setNonInteractive(true);
        MessageBox::clearShownTexts();
        FileDialog::setNonInteractive(true);
        // ids must be filled here, because links() and the tests index into it; checked stays
        // empty unless a test fills it before window().
        ids = MovieIdsByTitle(sample.session);
    }
    void TearDown() override
    {
        SetDialogRunner({});
        MessageBox::setNonInteractive(false);
        FileDialog::setNonInteractive(false);
        SetAppFolder(QString());
    }

    // The main window's list as the window sees it: all movies, the first
    // one selected, `checked` checked.
    ReportMovieLinks links()
    {
        ReportMovieLinks l;
        // Selected gives only the first id (an empty list for an empty catalog); All and every
        // other choice give all ids in title order.
        l.collectIds = [this](catalog::MovieChoice choice) {
            switch (choice) {
            case catalog::MovieChoice::Selected:
                return ids.mid(0, 1);
            case catalog::MovieChoice::Checked:
                return checked;
            default:
                return ids;
            }
        };
        l.countRows = [this] {
            // The counts come from the same ids and checked lists that collectIds returns, so the
            // window's counts and movies agree.
            return catalog::ListRowCounts { int(ids.size()), 1, int(checked.size()), int(ids.size()) };
        };
        return l;
    }

    std::unique_ptr<TReportTempf> window()
    {
        auto w = std::make_unique<TReportTempf>(nullptr, sample.session, *settings, links());
        w->show();
        return w;
    }

    // Looks a template up by caption and returns -1 when none matches, so tests do not rely on row
    // positions.
    int row(TReportTempf &w, const QString &caption) const
    {
        for (int i = 0; i < w.templates().count(); ++i)
            if (w.templates().entries()[i].caption == caption)
                return i;
        return -1;
    }

    testsupport::TempDir app;
    QString appFolder;
    SampleCatalog sample;
    std::unique_ptr<TOrvikMcSettings> settings;
    QList<qint64> ids, checked;
};

} // namespace reportuitest
