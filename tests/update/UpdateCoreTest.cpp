/*
 * Checks the update helpers that need no network: version comparison, reading the served version
 * file, the day-number schedule for automatic checks, the HTTPS-only server address and the URLs
 * derived from it, detached signatures and hashing, the Updater's command line, and turning the
 * Connection settings into a check input. Most tests are tables of input and expected result. Each
 * failure message includes the input, so a failing row can be found.
 */
#include "settings/ProgramSettings.h"
#include "settings/SecretStore.h"
#include "support/TestSupport.h"
#include "update/Signature.h"
#include "update/UpdateSchedule.h"
#include "update/UpdateSettings.h"
#include "update/UpdaterSession.h"
#include "update/Version.h"

#include <gtest/gtest.h>

namespace {

TEST(UpdateVersion, ComparesNumbersPartByPart)
{
    const struct
    {
        const char *offered, *running;
        bool newer;
    } cases[] = {
        { "1.10.0", "1.3.0", true },  { "1.3.0", "1.10.0", false }, { "1.3.0\r\n", "1.3.0", false },
        { " 1.3.1 ", "1.3.0", true }, { "1.3", "1.3.0", false },    { "2", "1.99.99", true },
        { "0.2.0", "0.1.0", true },   { "1.3.0", "1.3.0", false },  { "abc", "1.0.0", false },
        { "", "1.0.0", false },       { "1.3.0.1", "1.3.0", true }, { "-1.0", "0.0.1", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsNewerVersion(QLatin1String(c.offered), QLatin1String(c.running)), c.newer)
            << c.offered << " vs " << c.running;
}

// A usable file holds one trimmed version line. Empty or whitespace-only content, markup, an
// overlong body, two lines and non-text bytes are refused, and every refusal must also fill the
// error text.
TEST(UpdateVersion, VersionFileContent)
{
    const struct
    {
        QByteArray content;
        const char *version; // nullptr: refused
    } cases[] = {
        { "1.4.0", "1.4.0" },
        { "1.4.0\r\n", "1.4.0" },
        { "\n 1.4.0 \n", "1.4.0" },
        { "", nullptr },
        { "  \r\n", nullptr },
        { "<html><body>1.4.0</body></html>", nullptr },
        { QByteArray(2000, '1'), nullptr },
        { "1.4.0\n1.5.0", nullptr },
        { "\xff\xfe garbage", nullptr },
    };
    for (const auto &c : cases) {
        QString error;
        const auto version = ReadVersionFile(c.content, &error);
        if (c.version) {
            // ASSERT rather than EXPECT, because the next line dereferences the result.
            ASSERT_TRUE(version) << c.content.left(40).data();
            EXPECT_EQ(*version, QLatin1String(c.version));
        } else {
            EXPECT_FALSE(version) << c.content.left(40).data();
            EXPECT_FALSE(error.isEmpty());
        }
    }
}

TEST(UpdateSchedule, IntervalsAndDueDays)
{
    // Day numbers count from 30 December 1899 as day 0, so 1 January 2000 is day 36526.
    EXPECT_EQ(DayNumber(QDate(1899, 12, 30)), 0);
    EXPECT_EQ(DayNumber(QDate(2000, 1, 1)), 36526);
    // Setting 1 means daily, 2 weekly (7 days) and 3 monthly (30 days). Other positive values pass
    // through as days, and negative ones become 0.
    const int intervals[][2] = { { 0, 0 }, { 1, 1 }, { 2, 7 }, { 3, 30 }, { 4, 4 }, { 45, 45 }, { -3, 0 } };
    for (const auto &i : intervals)
        EXPECT_EQ(CheckIntervalDays(i[0]), i[1]) << i[0];
    // With setting 2 the interval is 7: a last check on day 94 is 6 days back and not due, while
    // day 93 is 7 back and due. With setting 3, 29 days waits and 30 is due. A last check dated
    // after today counts as due.
    const struct
    {
        int autoUpdates, last, today;
        bool due;
    } cases[] = {
        { 0, 0, 100, false }, // never automatically
        { 1, 0, 100, true }, // never checked
        { 1, 100, 100, false }, { 1, 99, 100, true }, { 2, 94, 100, false }, { 2, 93, 100, true },
        { 3, 71, 100, false },  { 3, 70, 100, true }, { 1, 105, 100, true }, // a clock set back
    };
    for (const auto &c : cases)
        EXPECT_EQ(AutomaticCheckDue(c.autoUpdates, c.last, c.today), c.due)
            << c.autoUpdates << " " << c.last << " " << c.today;
}

TEST(UpdateSchedule, ServerAddressIsHttpsOnly)
{
    const struct
    {
        const char *setting, *url; // url nullptr: refused
    } cases[] = {
        { "updates.example.org", "https://updates.example.org" },
        { "https://updates.example.org/", "https://updates.example.org" },
        { "https://updates.example.org:8443", "https://updates.example.org:8443" },
        { "", nullptr },
        { "http://updates.example.org", nullptr },
        { "ftp://updates.example.org", nullptr },
        { "https://user@updates.example.org", nullptr },
        { "https://updates.example.org/other/path", nullptr },
    };
    for (const auto &c : cases) {
        QString error;
        const QUrl url = UpdateServerUrl(QLatin1String(c.setting), &error);
        if (c.url) {
            EXPECT_EQ(url.toString(), QLatin1String(c.url)) << c.setting;
        } else {
            EXPECT_TRUE(url.isEmpty()) << c.setting;
            EXPECT_FALSE(error.isEmpty());
        }
    }
    // All three fetched files hang off the server root: the version file directly, and the files
    // list and its signature under update/orvikmc.
    const QUrl server(QStringLiteral("https://u.example"));
    EXPECT_EQ(VersionFileUrl(server).toString(), QStringLiteral("https://u.example/update-orvikmc.txt"));
    EXPECT_EQ(FilesListUrl(server).toString(), QStringLiteral("https://u.example/update/orvikmc/files.txt"));
    EXPECT_EQ(FilesListSignatureUrl(server).toString(),
              QStringLiteral("https://u.example/update/orvikmc/files.txt.sig"));
}

// Two fresh key pairs show that a signature verifies only the exact bytes under its own public
// key. A trailing space, the other key, or an empty signature or key all fail. SignatureFromFile
// accepts hex text ending in a newline.
TEST(UpdateSignature, DetachedEd25519)
{
    QByteArray pub, sec, otherPub, otherSec;
    ASSERT_TRUE(UpdateSignature::MakeKeyPair(&pub, &sec));
    ASSERT_TRUE(UpdateSignature::MakeKeyPair(&otherPub, &otherSec));
    const QByteArray list = "COPYFILE=https://x/a|a|00|1\r\n";
    const QByteArray sig = UpdateSignature::Sign(list, sec);
    EXPECT_TRUE(UpdateSignature::Verify(list, sig, pub));
    EXPECT_TRUE(UpdateSignature::Verify(list, UpdateSignature::SignatureFromFile(sig.toHex() + "\n"), pub));
    EXPECT_FALSE(UpdateSignature::Verify(list + " ", sig, pub));
    EXPECT_FALSE(UpdateSignature::Verify(list, sig, otherPub));
    EXPECT_FALSE(UpdateSignature::Verify(list, {}, pub));
    EXPECT_FALSE(UpdateSignature::Verify(list, sig, {}));
    EXPECT_EQ(UpdateSignature::PublicKeyFromHex(QString::fromLatin1(pub.toHex())), pub);
    // An odd-length hex string yields no key.
    EXPECT_TRUE(UpdateSignature::PublicKeyFromHex(QStringLiteral("abc")).isEmpty());
    // The digest comes back as lowercase hex; the expected value is the well-known SHA-256 digest
    // of abc.
    EXPECT_EQ(UpdateSignature::Sha256Hex("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// The flag is matched case-insensitively, and its value may share one argument after a space.
// -SERVER is optional, and a -LANG pair may come between the two. A missing flag or value, a bare
// version or another flag name gives no result.
TEST(UpdaterCommandLine, NeedsTheRunningVersion)
{
    const struct
    {
        QStringList args;
        const char *version; // nullptr: the program ends without a window
        const char *server;
    } cases[] = {
        { { "Updater", "-SOFTVERSION", "1.3.0" }, "1.3.0", "" },
        { { "Updater", "-softversion", "1.3.0" }, "1.3.0", "" },
        { { "Updater", "-SOFTVERSION 1.3.0" }, "1.3.0", "" },
        { { "Updater", "-SOFTVERSION", "1.3.0", "-SERVER", "https://u.example" },
          "1.3.0",
          "https://u.example" },
        { { "Updater", "-SOFTVERSION", "1.3.0", "-LANG", "de", "-SERVER", "https://u.example" },
          "1.3.0",
          "https://u.example" },
        { { "Updater" }, nullptr, nullptr },
        { { "Updater", "-SOFTVERSION" }, nullptr, nullptr },
        { { "Updater", "1.3.0" }, nullptr, nullptr },
        { { "Updater", "-VERSION", "1.3.0" }, nullptr, nullptr },
    };
    for (const auto &c : cases) {
        const auto parsed = ParseUpdaterArguments(c.args);
        if (!c.version) {
            EXPECT_FALSE(parsed) << c.args.join(' ').toStdString();
            continue;
        }
        ASSERT_TRUE(parsed) << c.args.join(' ').toStdString();
        EXPECT_EQ(parsed->version, QLatin1String(c.version));
        EXPECT_EQ(parsed->server, QLatin1String(c.server));
    }
}

// Reads the proxy, the schedule setting and the last check day from the Connection element of a
// settings file. The password goes through the in-memory secret store, not the file. LastUpdate
// passes through unchanged, while today is converted with DayNumber.
TEST(UpdateSettings, CheckInputFromTheConnectionSection)
{
    testsupport::TempDir dir;
    MemorySecretStore secrets;
    const QString path = dir.write(QStringLiteral("OrvikMovieCatalog.xml"),
                                   "<OrvikMc><Options><Connection IsProxy=\"True\" ProxyServer=\"proxy.lan\" "
                                   "Port=\"3128\" UserName=\"u\" AutoUpdates=\"2\" LastUpdate=\"45000\"/>"
                                   "</Options></OrvikMc>");
    TOrvikMcSettings settings(path, dir.path() + QLatin1Char('/'), &secrets);
    TSettingsConnection &connection = *settings.Options().Connection;
    connection.SetPassword(QStringLiteral("pw"));
    const UpdateCheckInput input = CheckInputFromSettings(connection, QStringLiteral("u.example"),
                                                          QStringLiteral("0.1.0"), false, QDate(2023, 3, 15));
    EXPECT_EQ(input.autoUpdates, 2);
    EXPECT_EQ(input.lastUpdate, 45000);
    EXPECT_EQ(input.today, DayNumber(QDate(2023, 3, 15)));
    EXPECT_FALSE(input.manual);
    EXPECT_TRUE(input.proxy.enabled);
    EXPECT_EQ(input.proxy.host, QStringLiteral("proxy.lan"));
    EXPECT_EQ(input.proxy.port, 3128);
    EXPECT_EQ(input.proxy.user, QStringLiteral("u"));
    EXPECT_EQ(input.proxy.password, QStringLiteral("pw"));
    // With the proxy switched off, the derived proxy is disabled and carries no password, even
    // though one is stored.
    connection.SetIsProxy(false);
    EXPECT_FALSE(ProxyFromSettings(connection).enabled);
    EXPECT_TRUE(ProxyFromSettings(connection).password.isEmpty());
}

} // namespace
