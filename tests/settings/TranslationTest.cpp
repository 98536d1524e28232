/*
 * Tests the global translation state: loading catalogues from a locale folder, switching language
 * at run time, notifying listeners, mapping codes to language names, and translating texts shown
 * by the progress window. Every test changes process-wide settings, so the fixture puts them back
 * after each test.
 */
#include "settings/Translation.h"

#include "settings/WorkWinState.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

class TranslationTest : public ::testing::Test
{
protected:
    // Language and locale folder are global, so both are reset here; otherwise a test that
    // switched to German would leave later tests translating.
    void TearDown() override
    {
        Translation::setLanguage(QStringLiteral("en"));
        Translation::setLocaleFolder(QString());
    }
};

TEST_F(TranslationTest, SwitchesLanguageWhileRunning)
{
    Translation::setLocaleFolder(QStringLiteral(ORVIK_SETTINGS_TEST_LOCALE));
    // Only the two catalogues in the test locale folder are found, and they come back in this
    // order.
    EXPECT_EQ(Translation::installedLanguages(), QStringList({ QStringLiteral("de"), QStringLiteral("fr") }));

    int changes = 0;
    // The listener counts calls, so the test can check that each setLanguage call notifies it
    // exactly once.
    const int id = Translation::addLanguageListener([&] { ++changes; });
    // Each case gives language, source text and the expected result. Texts missing from a
    // catalogue, English, and the unknown code "xx" all yield the source text unchanged.
    const std::tuple<const char *, const char *, QString> cases[] = {
        { "de", "Hello", QStringLiteral("Hallo") },
        { "de", "Cheese", QStringLiteral("K\u00e4se") },
        { "de", "Not in the catalogue", QStringLiteral("Not in the catalogue") },
        { "fr", "Hello", QStringLiteral("Bonjour") },
        { "fr", "Cheese", QStringLiteral("Cheese") },
        { "en", "Hello", QStringLiteral("Hello") },
        { "xx", "Hello", QStringLiteral("Hello") },
        { "de", "Hello", QStringLiteral("Hallo") },
    };
    int switches = 0;
    for (const auto &[lang, text, expected] : cases) {
        Translation::setLanguage(QString::fromLatin1(lang));
        ++switches;
        EXPECT_EQ(Tr(text), expected) << lang << " " << text;
        EXPECT_EQ(Tr(QString::fromLatin1(text)), expected);
    }
    // All 8 switches notified the listener, including the switch to "en", the switch to "xx" and
    // the repeated switch to "de".
    EXPECT_EQ(changes, switches);
    Translation::removeLanguageListener(id);
    Translation::setLanguage(QStringLiteral("fr"));
    // After removal the switch to French no longer reaches the listener.
    EXPECT_EQ(changes, switches);
    // An empty source text translates to a null QString, not to a catalogue entry.
    EXPECT_EQ(Tr(""), QString());
}

TEST_F(TranslationTest, LanguageNames)
{
    EXPECT_EQ(Translation::languageName(QStringLiteral("de")), "German");
    EXPECT_EQ(Translation::languageName(QStringLiteral("tr")), "Turkish");
    EXPECT_EQ(Translation::languageName(QStringLiteral("en")), "English");
    // A code with no known name comes back as the code itself.
    EXPECT_EQ(Translation::languageName(QStringLiteral("zz")), "zz");
}

TEST_F(TranslationTest, ProgramCatalogueTranslatesTheProgressWindow)
{
    // Uses the catalogues built with the program rather than the test ones, so this checks the
    // real German translation.
    Translation::setLocaleFolder(testsupport::binPath(QStringLiteral("locale")));
    ASSERT_TRUE(Translation::installedLanguages().contains(QStringLiteral("de")));
    Translation::setLanguage(QStringLiteral("de"));
    WorkWinState state;
    state.Start(1);
    // In German the status line still reads "Status", while the position line and "Cancel" are
    // translated.
    EXPECT_EQ(state.Status(), QStringLiteral("Status"));
    EXPECT_EQ(state.PositionText(), QStringLiteral("Bitte warten..."));
    EXPECT_EQ(Tr("Cancel"), QStringLiteral("Abbrechen"));
}

} // namespace
