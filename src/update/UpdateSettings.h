#pragma once

#include "scripts/download/DownloadClient.h"
#include "update/UpdateCheck.h"

#include <QDate>

class TSettingsConnection;

// The Connection section's proxy as the HTTP client takes it (the password
// from the secret store).
DownloadProxy ProxyFromSettings(const TSettingsConnection &connection);

// The inputs of a check from the Connection section (AutoUpdates, LastUpdate,
// proxy). server: the update server setting; runningVersion: ProgramVersion().
UpdateCheckInput CheckInputFromSettings(const TSettingsConnection &connection, const QString &server,
                                        const QString &runningVersion, bool manual,
                                        const QDate &today = QDate::currentDate());
