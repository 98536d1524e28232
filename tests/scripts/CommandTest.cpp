// The command-line run of an information script.
#include "scripts/ScriptCommand.h"
#include "support/TestSupport.h"

#include <QTextStream>
#include <gtest/gtest.h>

namespace {

struct CommandCase
{
    QStringList args;
    int code;
    const char *out;
};

TEST(ScriptCommandTest, RunsChecksAndRefuses)
{
    testsupport::TempDir dir;
    // Echo fills a two-entry pick tree, stores the chosen address, and builds a two-line plot from
    // the title. Broken calls an unknown name.
    dir.write("Scripts/Echo.rops",
              "(*\r\n[Infos]\r\nTitle=Echo\r\n*)\r\nvar A: string;\r\nbegin\r\n"
              "  PickTreeAdd('a', 'http://a/'); PickTreeAdd('b', 'http://b/');\r\n"
              "  if PickTreeExec(A) then SetField(fWebsite, A);\r\n"
              "  SetField(fPlot_Original, GetField(fOriginal_Title) + #13#10 + 'line 2');\r\nend.");
    dir.write("Scripts/Broken.rops", "begin Nonsense; end.");
    // Each output line is a field name, a tab and its value, with the line break written as \n.
    // Without --pick the first entry is taken; --pick 2 takes the second. --check prints nothing
    // and exits 0 or 1. A missing file, a missing --title or an unknown option exits 2.
    const CommandCase cases[] = {
        { { "Echo.rops", "--title", "Alien" }, 0, "fPlot_Original\tAlien\\nline 2\nfWebsite\thttp://a/\n" },
        { { "Echo.rops", "--title", "Alien", "--pick", "2" },
          0,
          "fPlot_Original\tAlien\\nline 2\nfWebsite\thttp://b/\n" },
        { { "Echo.rops", "--check" }, 0, "" },
        { { "Broken.rops", "--check" }, 1, "" },
        { { "Missing.rops", "--title", "x" }, 2, "" },
        { { "Echo.rops" }, 2, "" },
        { { "Echo.rops", "--title", "x", "--bogus" }, 2, "" },
    };
    for (const auto &c : cases) {
        QString out, err;
        QTextStream o(&out), e(&err);
        EXPECT_EQ(scripts::RunScriptCommand(c.args, dir.path(), o, e), c.code)
            << c.args.join(' ').toStdString();
        // The stream is flushed so the buffered text reaches out before the comparison.
        o.flush();
        EXPECT_EQ(out, c.out) << c.args.join(' ').toStdString() << " / " << err.toStdString();
    }
}

} // namespace
