// Runs every cases/NAME.pas through the console host and compares standard
// output with NAME.out; when NAME.err exists the run must fail and standard
// error must equal it. The process takes its locale from the environment
// first, as the desktop program does, so runs under other locales show that
// the engine does not depend on it.
#include "scripts/pascal/runner/ConsoleHost.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path &p)
{
    std::ifstream f(p, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::vector<std::string> caseNames()
{
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(ORVIK_PASCAL_CASES))
        if (e.path().extension() == ".pas" && fs::exists(fs::path(e.path()).replace_extension(".out")))
            names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

const char *const g_locale = std::setlocale(LC_ALL, "");

// Set by the runs under a named locale: that locale must really be in force.
TEST(Locale, IsTheOneAsked)
{
    const char *expected = std::getenv("ORVIK_EXPECT_LOCALE");
    if (!expected)
        GTEST_SKIP() << "no locale asked for";
    ASSERT_NE(g_locale, nullptr) << "locale " << expected << " is missing (tools/setup-deps.sh generates it)";
    EXPECT_EQ(std::string(g_locale), expected);
}

class Conformance : public ::testing::TestWithParam<std::string>
{
};

TEST_P(Conformance, OutputMatches)
{
    fs::path base = fs::path(ORVIK_PASCAL_CASES) / GetParam();
    fs::path pas = fs::path(base).replace_extension(".pas");
    std::ostringstream out, err;
    int rc = orvik::pascal::runSource(pas.string(), readFile(pas), true, out, err);
    EXPECT_EQ(out.str(), readFile(fs::path(base).replace_extension(".out")));
    fs::path errFile = fs::path(base).replace_extension(".err");
    if (fs::exists(errFile)) {
        EXPECT_NE(rc, 0);
        EXPECT_EQ(err.str(), readFile(errFile));
    } else {
        EXPECT_EQ(rc, 0) << err.str();
        EXPECT_EQ(err.str(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Conformance, ::testing::ValuesIn(caseNames()),
                         [](const auto &info) { return info.param; });

} // namespace
