#pragma once

// QScintilla's headers use the "signals" and "slots" keywords, which this
// project switches off (QT_NO_KEYWORDS): they get them for the include only.
// The one place QScintilla is included (the script and template editors).
#ifndef signals
#define signals Q_SIGNALS
#define ORVIK_QSCI_SIGNALS
#endif
#ifndef slots
#define slots Q_SLOTS
#define ORVIK_QSCI_SLOTS
#endif
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qsciscintilla.h>
#ifdef ORVIK_QSCI_SIGNALS
#undef signals
#undef ORVIK_QSCI_SIGNALS
#endif
#ifdef ORVIK_QSCI_SLOTS
#undef slots
#undef ORVIK_QSCI_SLOTS
#endif
