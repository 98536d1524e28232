/*
 * Decides from the AutoUpdates and LastUpdate settings whether an automatic check is due. It also
 * checks the update server setting and builds the fixed file URLs on it. UpdateServerUrl must
 * succeed first, because the URL helpers only replace the path of the server URL it returns. The
 * user agent string carries the running version.
 */
#include "update/UpdateSchedule.h"

#include "settings/OleDate.h"
#include "update/UpdateText.h"

int DayNumber(const QDate &date)
{
    return int(oleDayNumber(date));
}

int CheckIntervalDays(int autoUpdates)
{
    switch (autoUpdates) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 2:
        return 7;
    case 3:
        return 30;
    default:
        // Values above 3 are taken as a day count, so 14 means a check every 14 days; negative
        // values behave like 0 (never).
        return autoUpdates < 0 ? 0 : autoUpdates;
    }
}

bool AutomaticCheckDue(int autoUpdates, int lastUpdate, int today)
{
    const int interval = CheckIntervalDays(autoUpdates);
    if (interval == 0)
        return false;
    // A check is due unless one happened (lastUpdate non-zero) within the interval. With a weekly
    // interval and lastUpdate 100, today 106 gives 6 < 7, so it is not due; today 107 is due.
    return !(lastUpdate != 0 && today >= lastUpdate && today - lastUpdate < interval);
}

QUrl UpdateServerUrl(const QString &setting, QString *error)
{
    auto fail = [error](const char *reason) {
        if (error)
            *error = UpdateTr(reason);
        return QUrl();
    };
    QString text = setting.trimmed();
    if (text.isEmpty())
        return fail(UpdateTrNoop("No update server is configured."));
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("https://"));
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return fail(UpdateTrNoop("The update server's address is not valid."));
    if (url.scheme().toLower() != QLatin1String("https"))
        return fail(UpdateTrNoop("The update server must be reached over https."));
    if (!url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment() ||
        (!url.path().isEmpty() && url.path() != QLatin1String("/")))
        return fail(UpdateTrNoop("The update server's address must name the server only."));
    url.setPath(QString());
    return url;
}

static QUrl withPath(const QUrl &server, const char *path)
{
    QUrl url = server;
    url.setPath(QLatin1String(path));
    return url;
}

QUrl VersionFileUrl(const QUrl &server)
{
    return withPath(server, "/update-orvikmc.txt");
}

QUrl FilesListUrl(const QUrl &server)
{
    return withPath(server, "/update/orvikmc/files.txt");
}

QUrl FilesListSignatureUrl(const QUrl &server)
{
    return withPath(server, "/update/orvikmc/files.txt.sig");
}

QByteArray UpdateUserAgent(const QString &version)
{
    return "Mozilla/5.0 (compatible; OrvikMovieCatalog/" + version.toLatin1() + ')';
}
