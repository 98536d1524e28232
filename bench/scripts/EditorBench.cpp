// The script editor: opening a 20,000-line script and highlighting all of it.
#include "scripts/editor/ui/ScriptEditorWidget.h"
#include "scripts/editor/ui/ScriptTextEdit.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The header is 12 CRLF lines, each step adds three statement lines, every new procedure adds
// four, and the ending adds five, so the text comes out close to the requested line count.
QByteArray bigScript(int lines)
{
    QByteArray text =
        "(*\r\n[Infos]\r\nTitle=Big\r\nLanguage=EN\r\n*)\r\n\r\nprogram Big;\r\nvar Total: Integer;\r\n"
        "  Names: TStringList;\r\n\r\nprocedure Step(N: Integer);\r\nbegin\r\n";
    int written = 12;
    int routine = 0;
    // The loop stops once written reaches lines - 4; for 20,000 that is at 19,996 or just past it.
    while (written < lines - 4) {
        text += "  // step " + QByteArray::number(written) + ": add the value and keep a name\r\n";
        text += "  Total := Total + N * " + QByteArray::number(written % 97) + ";\r\n";
        text += "  if Total > 100000 then Total := Total mod 7 else Names.Add('item ' + IntToStr(N));\r\n";
        written += 3;
        // True right after written passes a multiple of 300: 12 + 96 × 3 = 300 gives 0, then 304 +
        // 99 × 3 = 601 gives 1.
        if (written % 300 < 3) {
            text +=
                "end;\r\n\r\nprocedure Step" + QByteArray::number(++routine) + "(N: Integer);\r\nbegin\r\n";
            written += 4;
        }
    }
    text += "end;\r\n\r\nbegin\r\n  Step(1);\r\nend.\r\n";
    return text;
}

void BM_EditorOpen20k(benchmark::State &state)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("Scripts")));
    const QString path = dir.filePath(QStringLiteral("Scripts/Big.rops"));
    QFile file(path);
    // A file that cannot be created or written skips the benchmark before the editor is built.
    if (!file.open(QIODevice::WriteOnly) || file.write(bigScript(20'000)) < 0) {
        state.SkipWithError("cannot write the script");
        return;
    }
    // Closed so the bytes are flushed before OpenFile reads the same path.
    file.close();
    TScriptEditorSetup setup;
    setup.ScriptsFolder = dir.filePath(QStringLiteral("Scripts/"));
    setup.CataloguePath = dir.filePath(QStringLiteral("Scripts.ini"));
    TScriptEditorWidget editor(setup);
    editor.resize(1000, 700);
    // The same editor widget is reused, and each iteration opens the same file into it again.
    for (auto _ : state) {
        if (!editor.OpenFile(path)) {
            state.SkipWithError("the script did not open");
            break;
        }
        // Highlight the whole text, not only what would show.
        editor.Editor()->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
        benchmark::DoNotOptimize(editor.Editor()->lines());
    }
    // Read from the editor after the last open, so it shows how many lines the generated text
    // really has.
    state.counters["lines"] = editor.Editor()->lines();
}
BENCHMARK(BM_EditorOpen20k)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
