#pragma once

// A program folder with the built templates and drop-down values, and a copy
// of the sample catalog, in a temporary folder: the main window's tests start
// the window on it.
#include "mainwindow/MovieListModel.h"
#include "settings/AppInfo.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/FileDialog.h"
#include "settings/ui/MessageBox.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

inline void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(file, target);
    }
}

// Runs the event loop until `pred` holds or `ms` have passed.
template<class Pred> bool waitFor(Pred pred, int ms = 3000)
{
    QDeadlineTimer deadline(ms);
    while (!pred() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return pred();
}

inline void settle(int ms)
{
    waitFor([] { return false; }, ms);
}

// A left click at `pos` of `target`.
inline void click(QWidget *target, QPoint pos)
{
    const QPointF global = target->mapToGlobal(QPointF(pos));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(pos), global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(pos), global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

// The id of the visible row with this original title, -1 when none has it.
inline qint64 idOfTitle(mainwindow::MovieListModel *model, const QString &title)
{
    for (int row = 0; row < model->visibleCount(); ++row)
        if (model->recordAt(row)->ORIGINAL_TITLE == title)
            return model->idAt(row);
    return -1;
}

class SampleAppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MessageBox::setNonInteractive(true);
        MessageBox::clearShownTexts();
        FileDialog::setNonInteractive(true);
        appFolder = dir.path() + QStringLiteral("/app/");
        SetAppFolder(appFolder);
        copyTree(binPath(QStringLiteral("Templates/Movie/Default")),
                 appFolder + QStringLiteral("Templates/Movie/Default"));
        copyTree(binPath(QStringLiteral("Data")), dir.path() + QStringLiteral("/data"));
        // The drop-down values a first start gets, with the row icons.
        QFile::copy(binPath(QStringLiteral("DropFields.xml")), appFolder + QStringLiteral("DropFields.xml"));
        catalogPath = dir.path() + QStringLiteral("/data/Sample.ovk");
        ASSERT_TRUE(QFileInfo::exists(catalogPath)) << "the sample catalog is built with the program";
        settingsPath = appFolder + QStringLiteral("OrvikMovieCatalog.xml");
        settings = std::make_unique<TOrvikMcSettings>(settingsPath, appFolder);
    }

    void TearDown() override { SetAppFolder(QString()); }

    TempDir dir;
    QString appFolder, catalogPath, settingsPath;
    std::unique_ptr<TOrvikMcSettings> settings;
};

} // namespace testsupport
