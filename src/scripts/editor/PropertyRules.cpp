/*
 * The rules of the properties window and option panel, without widgets: editing the option list,
 * the value grid, captions, and mapping the ten property rows to keys, captions and fields.
 * Options are held by unique_ptr in TScriptOptions, so the pointer AddOption returns points into
 * that container and lasts only while the option stays there. The grid round trip runs ValueRows
 * to build the rows with one blank row at the end, NormalizeValueRows after each edit, and
 * ApplyValueRows to write the filled rows back. PropertyRow order indexes both kRows and the value
 * list of ApplyPropertyValues.
 */
#include "scripts/editor/PropertyRules.h"

#include "settings/Translation.h"

#include <algorithm>

namespace scripts::editor {

QString CleanOptionName(const QString &text)
{
    QString out;
    // Only ASCII letters, digits and "_" survive: " my-opt 1 " becomes "myopt1". Other letters are
    // dropped.
    for (QChar c : text.trimmed())
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_')
            out += c;
    return out;
}

TScriptOption *AddOption(TScriptOptions &options, const QString &name)
{
    const QString clean = CleanOptionName(name);
    if (clean.isEmpty())
        return nullptr;
    // The lookup is exact and case-sensitive on the cleaned name, so "Foo" and "foo" can both
    // exist.
    for (const auto &option : options)
        if (option->Name == clean)
            return option.get();
    auto option = std::make_unique<TScriptOption>();
    option->Name = clean;
    options.push_back(std::move(option));
    return options.back().get();
}

QStringList SortedOptionNames(const TScriptOptions &options)
{
    QStringList names;
    for (const auto &option : options)
        names << option->Name;
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QString DeleteOption(TScriptOptions &options, const QString &name)
{
    const QStringList before = SortedOptionNames(options);
    // The name must match exactly; an unknown name changes nothing and returns empty.
    const qsizetype place = before.indexOf(name);
    if (place < 0)
        return {};
    // Removes every option with exactly that name.
    options.erase(std::remove_if(options.begin(), options.end(),
                                 [&name](const auto &option) { return option->Name == name; }),
                  options.end());
    const QStringList after = SortedOptionNames(options);
    if (after.isEmpty())
        return {};
    // The old sorted index picks the neighbour. Deleting b from [a, b, c] (place 1) leaves [a, c]
    // and gives "c". Deleting c (place 2) leaves [a, b], and min(2, 1) gives "b".
    return after.at(std::min(place, after.size() - 1));
}

QList<ValueRow> ValueRows(const TScriptOption &option)
{
    QList<ValueRow> rows;
    for (const TScriptValue &value : option.Choices)
        rows.append({ QString::number(value.Value), value.Text });
    // The trailing blank row is where a new value is typed.
    rows.append(ValueRow());
    return rows;
}

QList<ValueRow> NormalizeValueRows(QList<ValueRow> rows)
{
    auto empty = [](const ValueRow &row) {
        return row.first.trimmed().isEmpty() && row.second.trimmed().isEmpty();
    };
    // Only blank rows at the end go; blank rows in the middle stay. [("1","x"), ("",""), ("","")]
    // becomes [("1","x"), ("","")].
    while (!rows.isEmpty() && empty(rows.last()))
        rows.removeLast();
    rows.append(ValueRow());
    return rows;
}

void ApplyValueRows(TScriptOption &option, const QList<ValueRow> &rows)
{
    option.Choices.clear();
    for (const ValueRow &row : rows) {
        // Blank rows are skipped wherever they are. A row with only a description, or with a value
        // like "abc", gets 0. The value is trimmed, but the description is kept as typed.
        if (row.first.trimmed().isEmpty() && row.second.trimmed().isEmpty())
            continue;
        bool ok = false;
        const int value = row.first.trimmed().toInt(&ok);
        option.Choices.append({ ok ? value : 0, row.second });
    }
}

void SetOptionDefault(TScriptOption &option, int value)
{
    option.Default = value;
    // The current value follows the new default.
    option.Value = value;
}

void ResetOptions(TScriptOptions &options)
{
    for (const auto &option : options)
        option->Value = option->Default;
}

QString ValueCaption(const TScriptOption &option)
{
    // With duplicate values, the first matching choice gives the caption.
    for (const TScriptValue &value : option.Choices)
        if (value.Value == option.Value)
            return value.Text;
    return {};
}

QString OptionTip(const TScriptOption &option)
{
    // Name "Lang", value 2 and choice 2 "English" give "Lang = 2\nEnglish". With no match, the
    // second line is empty.
    return QStringLiteral("%1 = %2").arg(option.Name).arg(option.Value) + u'\n' + ValueCaption(option);
}

QString ValueChoiceText(const TScriptValue &value)
{
    return QStringLiteral("%1 -> %2").arg(value.Value).arg(value.Text);
}

namespace {
struct RowDef
{
    const char *key;
    const char *caption;
};
// Indexed by int(PropertyRow), so the order must match the enum. TrNoop only marks the captions
// for translation; they are stored untranslated.
constexpr RowDef kRows[kPropertyRows] = {
    { "Authors", TrNoop("Script authors:") },  { "Title", TrNoop("Script title:") },
    { "Description", TrNoop("Description:") }, { "Site", TrNoop("Site address:") },
    { "Language", TrNoop("Site language:") },  { "Icon", TrNoop("Site icon:") },
    { "Version", TrNoop("Script version:") },  { "Comments", TrNoop("Comments:") },
    { "License", TrNoop("Script license:") },  { "GetInfo", TrNoop("Get info from web:") },
};
} // namespace

const char *PropertyKey(PropertyRow row)
{
    return kRows[int(row)].key;
}

const char *PropertyCaption(PropertyRow row)
{
    return kRows[int(row)].caption;
}

QString PropertyValue(const TScriptProperties &p, PropertyRow row)
{
    switch (row) {
    case PropertyRow::Authors:
        return p.Authors;
    case PropertyRow::Title:
        return p.Title;
    case PropertyRow::Description:
        return p.Description;
    case PropertyRow::Site:
        return p.Site;
    case PropertyRow::Language:
        return p.Language;
    case PropertyRow::Icon:
        return p.SiteIcon;
    case PropertyRow::Version:
        return p.Version;
    case PropertyRow::Comments:
        return p.Comments;
    case PropertyRow::License:
        return p.License;
    case PropertyRow::GetInfo:
        // Written as "True" or "False"; ApplyPropertyValues reads it back by exact comparison.
        return p.GetInfo ? QStringLiteral("True") : QStringLiteral("False");
    }
    return {};
}

void ApplyPropertyValues(TScriptProperties &p, const QStringList &values)
{
    auto at = [&values](PropertyRow row) {
        // value() gives an empty string past the end, so a short list empties the remaining fields
        // and makes GetInfo false.
        return values.value(int(row));
    };
    p.Authors = at(PropertyRow::Authors);
    p.Title = at(PropertyRow::Title);
    p.Description = at(PropertyRow::Description);
    p.Site = at(PropertyRow::Site);
    p.Language = at(PropertyRow::Language);
    p.SiteIcon = at(PropertyRow::Icon);
    p.Version = at(PropertyRow::Version);
    p.Comments = at(PropertyRow::Comments);
    p.License = at(PropertyRow::License);
    p.GetInfo = at(PropertyRow::GetInfo) == u"True";
}

QString BarsToLines(const QString &text)
{
    QString out = text;
    out.replace(u'|', u'\n');
    return out;
}

QString LinesToBars(const QString &text)
{
    QString out = text;
    // CR LF is replaced first so it becomes one bar, not two: "a\r\nb" gives "a|b".
    out.replace(QStringLiteral("\r\n"), QStringLiteral("|"));
    out.replace(u'\n', u'|');
    out.replace(u'\r', u'|');
    return out;
}

} // namespace scripts::editor
