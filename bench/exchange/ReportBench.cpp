// Report benchmarks: the list template on 5,000 generated movies (100 pages,
// PDF written) and the cards template with covers on 500.
#include "catalog/CatalogGenerator.h"
#include "catalog/CatalogSession.h"
#include "exchange/report/ReportCommand.h"
#include "exchange/report/ReportRender.h"
#include "exchange/report/ReportXml.h"

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace exchange::report;

namespace {

QString templatePath(const char *name)
{
    // ORVIK_BENCH_SOURCE_DIR is a string literal joined at compile time with the template folder.
    return QStringLiteral(ORVIK_BENCH_SOURCE_DIR "/resources/app/Templates/Report/") + QLatin1String(name);
}

// A generated catalog of `count` movies; with covers, each movie gets a
// picture of 300 x 420 in the picture folder.
QString reportCatalog(QTemporaryDir &dir, int count, bool covers)
{
    const QString path = dir.filePath(QStringLiteral("report.ovk"));
    catalog::generateCatalogFile(path, count);
    if (covers) {
        catalog::CatalogSession session;
        session.open(path);
        QDir().mkpath(session.dataModule().PicturesFolder());
        QImage image(300, 420, QImage::Format_RGB32);
        for (int i = 0; i < 20; ++i) {
            // Twenty covers with hues 0, 17, 34 up to 323; the temporary QPainter ends with its
            // statement, so the number is painted before the image is saved.
            image.fill(QColor::fromHsv(i * 17 % 360, 160, 200));
            QPainter(&image).drawText(image.rect(), Qt::AlignCenter, QString::number(i));
            image.save(session.dataModule().PicturesFolder() + QStringLiteral("cover%1.jpg").arg(i), "JPEG",
                       80);
        }
        // The movies share the twenty files by id: ARCHIVEID 47 gets cover7.jpg.
        session.dataModule().Connection().execute(
            QStringLiteral("UPDATE ARCHIVE SET PICTURE = 'cover' || (ARCHIVEID % 20) || '.jpg'"));
    }
    return path;
}

void runReport(benchmark::State &state, const char *templateName, int count, bool covers)
{
    // QApplication derives from QGuiApplication, so this check passes only when main is built with
    // ORVIK_BENCH_WIDGETS.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        state.SkipWithError("reports need a QGuiApplication");
        return;
    }
    QTemporaryDir dir;
    catalog::CatalogSession session;
    // The catalog and its covers are made before the loop, so only building and writing the report
    // are timed.
    session.open(reportCatalog(dir, count, covers), false, true);
    const QList<qint64> ids = MovieIdsByTitle(session);
    const ReportTemplate report = LoadReportTemplate(templatePath(templateName));
    int pages = 0;
    for (auto _ : state) {
        const ReportDocument doc = BuildReport(session, report, ids);
        WriteReportPdf(doc, dir.filePath(QStringLiteral("out.pdf")));
        pages = int(doc.pages.size());
    }
    // Both counters come from the last run: its page count, and the size of out.pdf in MB of
    // 1,000,000 bytes.
    state.counters["pages"] = pages;
    state.counters["MB"] = double(QFileInfo(dir.filePath(QStringLiteral("out.pdf"))).size()) / 1e6;
}

void BM_ReportPdf5000(benchmark::State &state)
{
    runReport(state, "Movie List.ovr", 5000, false);
}
BENCHMARK(BM_ReportPdf5000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReportCards500(benchmark::State &state)
{
    runReport(state, "Movie Cards.ovr", 500, true);
}
BENCHMARK(BM_ReportCards500)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
