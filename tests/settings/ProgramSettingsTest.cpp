/*
 * Tests how TOrvikMcSettings loads and saves the program's XML settings file, and also covers
 * TDropFieldSettings and SessionSecretStore. gtest builds a new fixture for each test, so every
 * test gets a fresh TempDir and MemorySecretStore. load() creates a settings object that reads the
 * given path at that moment, using a fixed application folder. Checks against committed reference
 * files go through normalised(), which masks the attributes that vary between runs. The tests
 * cover defaults, round trips that keep unknown content and attribute order, keeping unreadable
 * files as ".bad", UTF-16 and Latin-1 input, saves that fail without damaging the old file, and
 * passwords that go only to the secret store.
 */
#include "settings/ProgramSettings.h"

#include "settings/AppInfo.h"
#include "settings/DropFieldSettings.h"
#include "settings/SecretStore.h"
#include "settings/SettingsError.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using testsupport::readAll;
using testsupport::TempDir;

namespace {

// Application folder given to every load. Default folder paths are built by appending to it
// directly, so the trailing slash matters; for example MovieHtmlTemp becomes kAppFolder +
// "Templates/Movie/Default.htm".
const QString kAppFolder = QStringLiteral("/opt/orvik-test/");

// Version and Date change from run to run; everything else must match.
QString normalised(const QByteArray &xml)
{
    // Any Version or Date value is replaced by "*", so two files written at different times
    // compare equal; Version="0.0.1" becomes Version="*". Each static regular expression is
    // compiled only once, on the first call.
    QString s = QString::fromUtf8(xml);
    static const QRegularExpression version(QStringLiteral("Version=\"[^\"]*\""));
    static const QRegularExpression date(QStringLiteral("Date=\"[^\"]*\""));
    s.replace(version, QStringLiteral("Version=\"*\""));
    s.replace(date, QStringLiteral("Date=\"*\""));
    return s;
}

// Compares a written file with a committed reference; ORVIK_REGENERATE_REFERENCE=1
// rewrites the reference instead (review the difference before committing it).
void expectMatchesReference(const QByteArray &written, const QString &referenceName)
{
    const QString reference = testsupport::sourcePath(QStringLiteral("tests/settings/data/") + referenceName);
    // Only the exact value 1 rewrites the reference. qEnvironmentVariableIntValue returns 0 when
    // the variable is unset or is not a number.
    if (qEnvironmentVariableIntValue("ORVIK_REGENERATE_REFERENCE") == 1) {
        QFile f(reference);
        // An ASSERT inside this void helper returns only from the helper, not from the calling
        // test.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The reference is stored already normalised, so it holds "*" for Version and Date.
        f.write(normalised(written).toUtf8());
        // The test is marked as skipped, so a regeneration run is never mistaken for a passed
        // comparison.
        GTEST_SKIP() << "reference rewritten: " << reference.toStdString();
    }
    // Both sides are normalised and converted to std::string so that gtest prints readable text
    // when they differ.
    EXPECT_EQ(normalised(written).toStdString(), normalised(readAll(reference)).toStdString())
        << "set ORVIK_REGENERATE_REFERENCE=1 to rewrite " << reference.toStdString() << " on purpose";
}

class ProgramSettingsTest : public ::testing::Test
{
protected:
    // The default name is the settings file name the program itself uses.
    QString file(const QString &name = QStringLiteral("OrvikMovieCatalog.xml")) const
    {
        return dir.file(name);
    }
    std::unique_ptr<TOrvikMcSettings> load(const QString &path)
    {
        // Passes the address of the fixture's store, which lives for the whole test, so each
        // settings object shares the same secrets.
        return std::make_unique<TOrvikMcSettings>(path, kAppFolder, &secrets);
    }

    TempDir dir;
    MemorySecretStore secrets;
};

TEST_F(ProgramSettingsTest, NewFileHasTheWholeTreeInOrder)
{
    auto settings = load(file());
    // One path is set to a value outside kAppFolder, so the reference also shows a folder path
    // written from a setting rather than a default.
    settings->Folders().SetPath(FolderId::CurDatabase, QStringLiteral("/home/u/Movies.ovk"));
    settings->Save();
    const QByteArray written = readAll(file());
    // The declaration is checked on the raw bytes, because normalised() leaves it untouched but
    // the reference comparison would not point to it directly.
    EXPECT_TRUE(written.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    expectMatchesReference(written, QStringLiteral("NewSettings.xml"));
}

TEST_F(ProgramSettingsTest, DefaultsOfANewFile)
{
    auto s = load(file());
    // These are the values a settings object reports when no file exists. For example, Main's
    // State is 2 and MultiMovie's Left is -1.
    EXPECT_EQ(s->Forms().Form(FormId::Main).State(), 2);
    EXPECT_EQ(s->Forms().Form(FormId::ExportA).Height(), 564);
    EXPECT_EQ(s->Forms().Form(FormId::MultiMovie).Left(), -1);
    EXPECT_EQ(s->Forms().Main->QuickFindField(), 4);
    EXPECT_EQ(s->Forms().ExportA->SQL->TableName(), "Movies");
    EXPECT_EQ(s->Forms().ExportA->CSV->Delimiter(), ";");
    EXPECT_EQ(s->Options().Display->ListTextColor(), -16777208);
    EXPECT_EQ(s->Options().Display->Lang(), "en");
    EXPECT_EQ(s->Options().General->Format(), "DVD-%.4d");
    EXPECT_EQ(s->Options().Images->ImageBgColor(), -16777204);
    EXPECT_EQ(s->Options().Users->UserName(3), "User3");
    EXPECT_TRUE(s->Options().Users->UserEnabled(5));
    EXPECT_EQ(s->Options().Connection->Port(), 8080);
    EXPECT_EQ(s->Folders().Path(FolderId::MovieHtmlTemp), kAppFolder + "Templates/Movie/Default.htm");
    EXPECT_EQ(s->Folders().Path(FolderId::ExportHtmlTemp), kAppFolder + "Templates/Html/");
    // Media has no default folder, so it reads as an empty string.
    EXPECT_EQ(s->Folders().Path(FolderId::Media), "");
}

TEST_F(ProgramSettingsTest, RoundTripKeepsUnknownElementsAndAttributeOrder)
{
    // The input has non-alphabetical attribute order, an unknown element (FutureWindow), an
    // unknown section (Plugins) and an escaped ampersand, all of which must survive a save.
    const QByteArray original =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<OrvikMc Version=\"0.0.1\" Date=\"x\">\n"
        "  <Forms>\n"
        "    <Main Top=\"5\" Width=\"900\" State=\"0\" Left=\"7\" Height=\"600\">\n"
        "      <Toolbars>\n        <MainBar DockPos=\"3\" Visible=\"1\"/>\n      </Toolbars>\n"
        "    </Main>\n"
        "    <FutureWindow Size=\"1\"/>\n"
        "  </Forms>\n"
        "  <Plugins>\n    <Plugin Name=\"a &amp; b\"/>\n  </Plugins>\n"
        "</OrvikMc>\n";
    const QString path = dir.write(QStringLiteral("s.xml"), original);
    {
        // The object lives in its own block so it is destroyed before the file is read back.
        auto s = load(path);
        EXPECT_EQ(s->Forms().Form(FormId::Main).Width(), 900);
        s->Save();
    }
    const QString written = QString::fromUtf8(readAll(path));
    // The attributes of Main must come out in the order the file had, not in the order the keys
    // are declared.
    EXPECT_TRUE(written.contains(
        QStringLiteral("<Main Top=\"5\" Width=\"900\" State=\"0\" Left=\"7\" Height=\"600\">")));
    // The writer puts a space before "/>", so the expected strings include it.
    EXPECT_TRUE(written.contains(QStringLiteral("<MainBar DockPos=\"3\" Visible=\"1\" />")));
    EXPECT_TRUE(written.contains(QStringLiteral("<FutureWindow Size=\"1\" />")));
    EXPECT_TRUE(written.contains(QStringLiteral("<Plugin Name=\"a &amp; b\" />")));
    // Known sections missing from the file are appended after the ones it had.
    EXPECT_LT(written.indexOf(QLatin1String("FutureWindow")), written.indexOf(QLatin1String("<ImagePrw")));
    EXPECT_LT(written.indexOf(QLatin1String("<Plugins>")), written.indexOf(QLatin1String("<Options>")));
    // A second round trip changes nothing but the date.
    auto again = load(path);
    // The second save goes to t.xml so it can be compared with the first save, which is still at
    // path.
    again->Save(dir.file(QStringLiteral("t.xml")));
    EXPECT_EQ(normalised(readAll(path)), normalised(readAll(dir.file(QStringLiteral("t.xml")))));
}

TEST_F(ProgramSettingsTest, ForeignCorruptOrMissingFilesLoadAsDefaults)
{
    const std::pair<const char *, QByteArray> cases[] = {
        { "missing", QByteArray() },
        { "other root", "<?xml version=\"1.0\"?><Settings><Forms><Main Width=\"1\"/></Forms></Settings>" },
        { "broken", "<OrvikMc><Forms><Main Width=\"1\"></Forms>" },
        { "binary", QByteArray("\x00\x01\xff\xfe garbage", 14) },
        { "empty", "" },
    };
    for (const auto &[name, content] : cases) {
        SCOPED_TRACE(name);
        const QString path = dir.file(QString::fromLatin1(name) + QStringLiteral(".xml"));
        if (!content.isNull())
            dir.write(QFileInfo(path).fileName(), content);
        auto s = load(path);
        // Main width 730 and the OfficeXP theme are defaults. They show that nothing was taken
        // from the file, not even Width="1" in the "other root" and "broken" cases.
        EXPECT_EQ(s->Forms().Form(FormId::Main).Width(), 730);
        EXPECT_EQ(s->Options().Display->ToolbarTheme(), "OfficeXP");
        ASSERT_NO_THROW(s->Save());
        const QByteArray written = readAll(path);
        EXPECT_TRUE(written.contains("<OrvikMc Version=")) << written.constData();
        // A foreign root element is replaced by OrvikMc, not kept beside it.
        EXPECT_FALSE(written.contains("Settings>"));
        EXPECT_FALSE(written.contains("Width=\"1\""));
    }
}

// A file that is there but cannot be read whole is kept as "<name>.bad"
// before the defaults are saved over it, and the reason is given once; files
// with nothing in them, or none at all, just start from the defaults.
TEST_F(ProgramSettingsTest, UnreadableFileIsKeptBesideAsBad)
{
    // Builds 200000 nested <X> elements, far beyond the 64 levels named in the expected reason.
    QByteArray deep = "<OrvikMc>";
    for (int i = 0; i < 200000; ++i)
        deep += "<X>";
    for (int i = 0; i < 200000; ++i)
        deep += "</X>";
    deep += "</OrvikMc>";
    // A well-formed file; the "cut in half" case below uses only its first half.
    const QByteArray good =
        "<?xml version=\"1.0\"?><OrvikMc><Options><Users User1=\"Ann\"/></Options></OrvikMc>";
    const struct
    {
        const char *name;
        QByteArray content;
        const char *reason; // empty: read, or nothing to keep
    } cases[] = {
        { "mistyped tag", "<OrvikMc><Options><Users User1=\"Ann\"/></Optoins></OrvikMc>", "at byte" },
        { "cut in half", good.left(good.size() / 2), "at byte" },
        { "too deep", deep, "nested more than 64 levels" },
        { "other root", "<OrvikMC><Options/></OrvikMC>", "root element is <OrvikMC>" },
        { "empty", "", "" },
        { "blanks", "  \n", "" },
        { "good", good, "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.write(QString::fromLatin1(c.name) + QStringLiteral(".xml"), c.content);
        const QString bad = path + QStringLiteral(".bad");
        auto s = load(path);
        // An empty reason string means the file must load with no problem reported and with no
        // ".bad" copy made.
        if (*c.reason == 0) {
            EXPECT_TRUE(s->LoadProblem().isEmpty()) << s->LoadProblem().toStdString();
            EXPECT_FALSE(QFileInfo::exists(bad));
            continue;
        }
        EXPECT_TRUE(s->LoadProblem().contains(QString::fromLatin1(c.reason)))
            << s->LoadProblem().toStdString();
        // The problem message must name the path of the ".bad" copy so the user can find it.
        EXPECT_TRUE(s->LoadProblem().contains(bad));
        EXPECT_EQ(s->Forms().Form(FormId::Main).Width(), 730);
        // The ".bad" copy is checked only after Save, which is when the defaults replace the
        // original file.
        ASSERT_NO_THROW(s->Save());
        // The copy holds exactly the bytes the unreadable file had.
        EXPECT_EQ(readAll(bad), c.content);
        // The next start reads the defaults written, without a word.
        EXPECT_TRUE(load(path)->LoadProblem().isEmpty());
    }
    EXPECT_TRUE(load(dir.file(QStringLiteral("missing.xml")))->LoadProblem().isEmpty());
}

// Files saved as UTF-16 by an editor are read (byte order mark or not).
TEST_F(ProgramSettingsTest, ReadsUtf16Files)
{
    // The declaration says UTF-16, and the value holds a u-umlaut and the euro sign, which only
    // decode correctly if the encoding is detected.
    const QString text =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
                       "<OrvikMc><Options><Users User1=\"J\u00fcrgen \u20ac\"/></Options></OrvikMc>");
    // Encodes the same text with the given byte order, with or without a byte order mark.
    auto utf16 = [&](QStringConverter::Encoding encoding, bool bom) {
        QStringEncoder encode(encoding,
                              bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        return QByteArray(encode(text));
    };
    // Both byte orders, with and without a mark. The unmarked cases require the loader to find the
    // byte order from the bytes themselves.
    const std::pair<const char *, QByteArray> cases[] = {
        { "le-bom", utf16(QStringConverter::Utf16LE, true) },
        { "be-bom", utf16(QStringConverter::Utf16BE, true) },
        { "le", utf16(QStringConverter::Utf16LE, false) },
        { "be", utf16(QStringConverter::Utf16BE, false) },
    };
    for (const auto &[name, bytes] : cases) {
        SCOPED_TRACE(name);
        const QString path = dir.write(QString::fromLatin1(name) + QStringLiteral(".xml"), bytes);
        auto s = load(path);
        EXPECT_TRUE(s->LoadProblem().isEmpty()) << s->LoadProblem().toStdString();
        EXPECT_EQ(s->Options().Users->UserName(1), QStringLiteral("J\u00fcrgen \u20ac"));
        s->Save();
        // Saving always writes UTF-8, whatever encoding the file was read in.
        EXPECT_TRUE(readAll(path).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    }
}

// The drop-down values go the same way: a broken DropFields.xml is kept.
TEST(DropFieldSettingsTest, UnreadableFileIsKeptBesideAsBad)
{
    TempDir dir;
    // The second Genre element and the OrvikMc root are never closed, so parsing fails.
    const QByteArray broken =
        "<OrvikMc><DropValues><Genre Value=\"Drama\"/><Genre Value=\"Comedy\"></DropValues>";
    const QString path = dir.write(QStringLiteral("DropFields.xml"), broken);
    // Unlike TOrvikMcSettings, TDropFieldSettings is built from a path alone.
    TDropFieldSettings drop(path);
    EXPECT_FALSE(drop.LoadProblem().isEmpty());
    drop.Save();
    EXPECT_EQ(readAll(path + QStringLiteral(".bad")), broken);
}

TEST_F(ProgramSettingsTest, ReadsLatin1FilesAndWritesUtf8)
{
    // The value is split as "Ren\xe9" "e" because a C++ hex escape takes every following hex
    // digit, and "\xe9e" would be read as one escape.
    const QString path = dir.write(QStringLiteral("old.xml"),
                                   "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n"
                                   "<OrvikMc><Options><Users User1=\"J\xfcrgen\" User2=\"Ren\xe9"
                                   "e\"/>"
                                   "</Options></OrvikMc>");
    auto s = load(path);
    EXPECT_EQ(s->Options().Users->UserName(1), QStringLiteral("J\u00fcrgen"));
    EXPECT_EQ(s->Options().Users->UserName(2), QStringLiteral("Ren\u00e9e"));
    s->Save();
    const QByteArray written = readAll(path);
    EXPECT_TRUE(written.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // The u-umlaut is written as its two-byte UTF-8 sequence.
    EXPECT_TRUE(written.contains("J\xc3\xbcrgen"));
    auto back = load(path);
    EXPECT_EQ(back->Options().Users->UserName(1), QStringLiteral("J\u00fcrgen"));
}

TEST_F(ProgramSettingsTest, ReadsWindows1252AlsoUnderTheLatin1Label)
{
    // The bytes 0x80 to 0x9f are control codes in ISO-8859-1 but printable characters in
    // windows-1252. The test expects the windows-1252 characters under both labels.
    for (const char *label : { "windows-1252", "ISO-8859-1" }) {
        const QByteArray bytes = QByteArray("<?xml version=\"1.0\" encoding=\"") + label +
            "\"?><OrvikMc><Options><Users User1=\"\x80 \x93x\x94 \xe4\"/></Options></OrvikMc>";
        EXPECT_TRUE(QString::fromUtf8(TSettingsFile::ToUtf8(bytes))
                        .contains(QStringLiteral("\u20ac \u201cx\u201d \u00e4")))
            << label;
    }
    const QByteArray utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a b=\"\xc3\xa4\"/>";
    // UTF-8 input comes back unchanged, byte for byte.
    EXPECT_EQ(TSettingsFile::ToUtf8(utf8), utf8);
}

TEST_F(ProgramSettingsTest, FailedSaveLeavesTheOldFileIntact)
{
    auto s = load(file());
    // The first save fixes a known file content to compare against after the failed save.
    s->Save();
    const QByteArray before = readAll(file());
    // Two hundred long paths make the next file far larger than the 256-byte limit set below.
    s->Forms().ExportA->MRU->Items().SaveFrom(
        QStringList(200, QStringLiteral("/a/long/path/to/a/batch/file")));

    // Make every write past a few bytes fail, as a full disk would.
    struct rlimit old
    {
    };
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // When a write goes past RLIMIT_FSIZE the process receives SIGXFSZ, which by default ends it.
    // Ignoring the signal makes the write fail with an error instead.
    auto *oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered, so it can be raised back up to the unchanged hard limit
    // afterwards.
    small.rlim_cur = 256;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    // A try/catch is used instead of EXPECT_THROW so that the exception's message can be checked
    // as well.
    try {
        s->Save();
    } catch (const ESettingsError &e) {
        threw = true;
        EXPECT_TRUE(e.message().contains(file()));
    }
    // The limit and the handler are restored before any further file writes or assertions.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(threw);
    // The earlier file must still hold its old bytes exactly.
    EXPECT_EQ(readAll(file()), before);
    // Hidden files are listed too, so a leftover temporary file would be seen even if its name
    // starts with a dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList { QFileInfo(file()).fileName() })
        << "no temporary file is left behind";
}

TEST_F(ProgramSettingsTest, SaveIntoAMissingFolderRaises)
{
    // Save does not create the missing parent folders; it raises ESettingsError instead.
    auto s = load(dir.file(QStringLiteral("no/such/folder/s.xml")));
    EXPECT_THROW(s->Save(), ESettingsError);
}

TEST_F(ProgramSettingsTest, PasswordGoesToTheStoreNeverToTheFile)
{
    {
        auto s = load(file());
        s->Options().Connection->SetUserName(QStringLiteral("proxyuser"));
        s->Options().Connection->SetPassword(QStringLiteral("s3cr\u00e9t"));
        s->Save();
    }
    QString stored;
    // The password is stored under the key TSettingsConnection::kPasswordKey.
    EXPECT_EQ(secrets.read(QLatin1String(TSettingsConnection::kPasswordKey), stored),
              SecretStore::Status::Ok);
    EXPECT_EQ(stored, QStringLiteral("s3cr\u00e9t"));
    const QByteArray written = readAll(file());
    EXPECT_FALSE(written.contains("s3cr"));
    // Not even the attribute name appears in the file.
    EXPECT_FALSE(written.contains("Password"));
    auto back = load(file());
    // A fresh load reads the password back from the store.
    EXPECT_EQ(back->Options().Connection->Password(), QStringLiteral("s3cr\u00e9t"));
}

TEST_F(ProgramSettingsTest, PasswordOfAnOlderFileMovesToTheStore)
{
    // An older file holds the password in an upper-case PASSWORD attribute; attribute names are
    // matched regardless of case.
    const QString path = dir.write(QStringLiteral("old.xml"),
                                   "<OrvikMc><Options><Connection IsProxy=\"True\" UserName=\"u\" "
                                   "PASSWORD=\"hunter2\" Port=\"3128\"/></Options></OrvikMc>");
    auto s = load(path);
    EXPECT_EQ(s->Options().Connection->Password(), "hunter2");
    EXPECT_EQ(s->Options().Connection->Port(), 3128);
    s->Save();
    const QByteArray written = readAll(path);
    EXPECT_FALSE(written.contains("hunter2"));
    EXPECT_FALSE(written.contains("assword"));
    // The other attributes keep their order, and only the password attribute is dropped.
    EXPECT_TRUE(written.contains("<Connection IsProxy=\"True\" UserName=\"u\" Port=\"3128\" />"));
    QString stored;
    secrets.read(QLatin1String(TSettingsConnection::kPasswordKey), stored);
    EXPECT_EQ(stored, "hunter2");
}

// A credential store that cannot be reached, as in a session without one.
class UnreachableStore : public SecretStore
{
public:
    // Counts every call of any kind, so the test can see how often the backing store was asked.
    int calls = 0;
    // The comma operator increments the counter and then returns Unavailable.
    Status read(const QString &, QString &) override { return ++calls, Status::Unavailable; }
    Status write(const QString &, const QString &) override { return ++calls, Status::Unavailable; }
    Status remove(const QString &) override { return ++calls, Status::Unavailable; }
};

TEST(SessionSecretStoreTest, KeepsSecretsInMemoryAndWarnsOnce)
{
    auto backing = std::make_unique<UnreachableStore>();
    // A raw pointer is kept so calls can still be read after ownership moves into the
    // SessionSecretStore.
    UnreachableStore *raw = backing.get();
    SessionSecretStore store(std::move(backing));
    QStringList warnings;
    store.setWarningHandler([&](const QString &m) { warnings << m; });
    // The write reports Ok even though the backing store is unreachable, because the value is kept
    // in memory.
    EXPECT_EQ(store.write(QStringLiteral("k"), QStringLiteral("v")), SecretStore::Status::Ok);
    QString value;
    EXPECT_EQ(store.read(QStringLiteral("k"), value), SecretStore::Status::Ok);
    EXPECT_EQ(value, "v");
    // A second write adds no warning and does not ask the backing store again.
    store.write(QStringLiteral("k"), QStringLiteral("w"));
    EXPECT_EQ(warnings.size(), 1);
    // Across write, read and write, the backing store was asked exactly once.
    EXPECT_EQ(raw->calls, 1) << "the unreachable store is asked only once";
    EXPECT_TRUE(store.usesMemory());
}

TEST(DropFieldSettingsTest, NewFileAndListsRoundTrip)
{
    TempDir dir;
    const QString path = dir.file(QLatin1String(TDropFieldSettings::kFileName));
    {
        TDropFieldSettings drop(path);
        // The Media value contains a tab, which must survive the reference file and the reload.
        drop.DropValues()
            .List(DropList::Media)
            .SaveFrom({ QStringLiteral("DVD\t3"), QStringLiteral("Blu-ray") });
        drop.DropValues().List(DropList::Lookup2).SaveFrom({ QStringLiteral("x") });
        drop.Save();
    }
    // The written file is compared with the committed reference in the same way as the main
    // settings file.
    expectMatchesReference(readAll(path), QStringLiteral("DropFields.xml"));
    TDropFieldSettings back(path);
    EXPECT_EQ(back.DropValues().List(DropList::Media).Load(),
              QStringList({ QStringLiteral("DVD\t3"), QStringLiteral("Blu-ray") }));
    // Genre was never set, so it loads as an empty list.
    EXPECT_TRUE(back.DropValues().List(DropList::Genre).Load().isEmpty());
}

TEST(DropFieldSettingsTest, LiteralTabsOfOlderFilesSurvive)
{
    TempDir dir;
    // An older file with a Latin-1 declaration, a comment, a literal tab inside an attribute value
    // and an empty value.
    const QString path =
        dir.write(QStringLiteral("DropFields.xml"),
                  "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<!-- kept -->\n"
                  "<OrvikMc><DropValues><MediaFormat Value=\"DVD-R\t12\"/>"
                  "<MediaFormat Value=\"\"/><MediaFormat Value=\"VCD\"/></DropValues></OrvikMc>");
    TDropFieldSettings drop(path);
    // The empty Value is skipped on load, so two items remain.
    EXPECT_EQ(drop.DropValues().List(DropList::MediaFormat).Load(),
              QStringList({ QStringLiteral("DVD-R\t12"), QStringLiteral("VCD") }));
    drop.Save();
    // The comment from the original file is kept through the save.
    EXPECT_TRUE(readAll(path).contains("<!-- kept -->"));
    TDropFieldSettings back(path);
    // The tab is still there after the save and a fresh load.
    EXPECT_EQ(back.DropValues().List(DropList::MediaFormat).Load().value(0), QStringLiteral("DVD-R\t12"));
}

} // namespace
