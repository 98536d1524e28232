#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// The built-in flag strip: 16 x 16 cells drawn by the program on a magenta
// background (the top-left pixel's colour, made transparent when the strip
// is cut). Cells 0 to 43 are the flags of the flag list, in its order; cell
// 44 is the neutral globe, shown for languages without a flag and used as
// the media icon strip's icon 0.

namespace mainwindow {

constexpr int kFlagSize = 16;
constexpr int kFlagCount = 44; // entries of the flag list
constexpr int kNeutralFlagIcon = 44; // the globe after the flags

// The flag list: upper-case language codes ("EN", "DE", ..., "PT_BR"); the
// index of a code is its cell in the strip.
const QStringList &flagCodes();

// The cell of a language code, compared after upper-casing ("pt_br" and
// "pt-BR" find "PT_BR"); -1 when the list has no such code.
int flagIndex(const QString &languageCode);

// kFlagCount + 1 cells.
QImage builtInFlagStrip();

} // namespace mainwindow
