#include "scripts/download/DownloadClient.h"
#include "settings/AppInfo.h"
#include "settings/Translation.h"
#include "update/Signature.h"
#include "update/UpdateText.h"
#include "update/ui/UpdaterFrm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSslCertificate>

// Updater -SOFTVERSION <running version> [-SERVER <https address>]
// Without the version it ends at once, without a window. After a completed
// update it starts what the files list launches and ends with exit code 1.
int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const auto args = ParseUpdaterArguments(arguments);
    if (!args)
        return 0;

    QApplication app(argc, argv);
    const QString folder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    Translation::setLocaleFolder(folder + QLatin1String("locale"));
    Translation::setLanguage(args->language);
    SetDownloadTranslator([](const char *text) { return Tr(text); });
    QApplication::setApplicationDisplayName(UpdateTr("Software Update"));

    UpdaterConfig config;
    config.programFolder = folder;
    config.runningVersion = args->version;
    config.server = args->server;
#ifdef ORVIK_UPDATER_TEST_KEY
    // A build for the tests only: their key and their server's certificate.
    config.publicKey = UpdateSignature::PublicKeyFromHex(QStringLiteral(ORVIK_UPDATER_TEST_KEY));
    QFile ca(QStringLiteral(ORVIK_UPDATER_TEST_CA));
    if (ca.open(QIODevice::ReadOnly))
        config.extraCaCertificates = QSslCertificate::fromData(ca.readAll());
#else
    config.publicKey = UpdateSignature::BuiltInPublicKey();
#endif

    TUpdaterFrm window(config);
    int code = 0;
    QObject::connect(&window, &TUpdaterFrm::completed, &app, [&] {
        window.session()->LaunchPrograms();
        code = 1;
        QCoreApplication::exit(1);
    });
    window.show();
    const int result = app.exec();
    return code ? code : result;
}
