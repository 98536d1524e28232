#pragma once

#include <QDate>
#include <QString>
#include <QUrl>

// Day numbers as the settings keep them (LastUpdate): days since 30 Dec 1899.
int DayNumber(const QDate &date);

// Days between automatic checks for the AutoUpdates setting: 0 never, 1 daily,
// 2 weekly (7), 3 monthly (30), any other value that many days.
int CheckIntervalDays(int autoUpdates);

// Whether an automatic check is due today. A last check day in the future (a
// clock set back) makes it due.
bool AutomaticCheckDue(int autoUpdates, int lastUpdate, int today);

// The update server: "https://host[:port]" (a bare host name gets https://).
// Anything but https, or an address with a path, query or user, is refused
// (empty result and the reason in *error).
QUrl UpdateServerUrl(const QString &setting, QString *error = nullptr);
QUrl VersionFileUrl(const QUrl &server); // "/update-orvikmc.txt"
QUrl FilesListUrl(const QUrl &server); // "/update/orvikmc/files.txt"
QUrl FilesListSignatureUrl(const QUrl &server); // "/update/orvikmc/files.txt.sig"

// The user agent of update requests.
QByteArray UpdateUserAgent(const QString &version);
