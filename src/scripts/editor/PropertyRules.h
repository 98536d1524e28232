#pragma once

#include "scripts/ScriptHeader.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The rules of the script properties window and of the editor's option
// panel, kept apart from the widgets.

namespace scripts::editor {

// The answer to "Option name:" trimmed and reduced to 0-9, A-Z, a-z and "_".
QString CleanOptionName(const QString &text);
// Adds an option of that (cleaned) name unless one exists; the option, or
// nullptr for an empty name.
TScriptOption *AddOption(TScriptOptions &options, const QString &name);
// Removes the named option; the name now at the same place of the sorted
// list (or the last one), empty when none is left.
QString DeleteOption(TScriptOptions &options, const QString &name);
// The option names sorted as the window lists them.
QStringList SortedOptionNames(const TScriptOptions &options);

// One row of the values grid: value and description as typed.
using ValueRow = QPair<QString, QString>;
// The rows for an option's values plus the one empty row at the end.
QList<ValueRow> ValueRows(const TScriptOption &option);
// After an edit: empty rows at the end dropped, exactly one empty row kept.
QList<ValueRow> NormalizeValueRows(QList<ValueRow> rows);
// The option's values rebuilt from the filled rows in order (value = the
// integer of the first column, 0 when it is no number).
void ApplyValueRows(TScriptOption &option, const QList<ValueRow> &rows);
// Choosing a default sets both Default and Value.
void SetOptionDefault(TScriptOption &option, int value);
// "Default values": every option back to its default.
void ResetOptions(TScriptOptions &options);

// "%s = %d" and, on the next line, the caption of that value.
QString OptionTip(const TScriptOption &option);
// "%d -> %s" for the value choice.
QString ValueChoiceText(const TScriptValue &value);
// The caption of the option's current value (empty when none matches).
QString ValueCaption(const TScriptOption &option);

// The ten properties of the grid in order, with their keys.
enum class PropertyRow {
    Authors,
    Title,
    Description,
    Site,
    Language,
    Icon,
    Version,
    Comments,
    License,
    GetInfo
};
constexpr int kPropertyRows = 10;
const char *PropertyKey(PropertyRow row);
const char *PropertyCaption(PropertyRow row); // untranslated ("Script authors:")
QString PropertyValue(const TScriptProperties &p, PropertyRow row);
// OK: the grid values into the properties (GetInfo true exactly for "True").
void ApplyPropertyValues(TScriptProperties &p, const QStringList &values);

// Comments and License: "|" shown as line breaks and back.
QString BarsToLines(const QString &text);
QString LinesToBars(const QString &text);

} // namespace scripts::editor
