/*
 * Gathers the Connection section's values into the plain structures that the HTTP client and the
 * update check take, so neither of them reads the settings itself.
 */
#include "update/UpdateSettings.h"

#include "settings/OptionSettings.h"
#include "update/UpdateSchedule.h"

DownloadProxy ProxyFromSettings(const TSettingsConnection &connection)
{
    DownloadProxy proxy;
    proxy.enabled = connection.IsProxy();
    proxy.host = connection.ProxyServer().trimmed();
    const int port = connection.Port();
    // A port that is unset or out of range falls back to 8080: 0 or 70000 both give 8080.
    proxy.port = quint16(port > 0 && port <= 65535 ? port : 8080);
    if (proxy.enabled) {
        // Credentials are copied only when the proxy is enabled.
        proxy.user = connection.UserName();
        proxy.password = connection.Password();
    }
    return proxy;
}

UpdateCheckInput CheckInputFromSettings(const TSettingsConnection &connection, const QString &server,
                                        const QString &runningVersion, bool manual, const QDate &today)
{
    UpdateCheckInput input;
    input.manual = manual;
    input.autoUpdates = connection.AutoUpdates();
    input.lastUpdate = connection.LastUpdate();
    input.today = DayNumber(today);
    input.server = server;
    input.runningVersion = runningVersion;
    input.proxy = ProxyFromSettings(connection);
    return input;
}
