/*
 * Reads and writes the header comment of a script file and the option lines in it, and maps
 * catalog field ids to the subset scripts may change. HeaderText and StripHeader split a file into
 * header and body at the first "*)". HeaderBlock reads the key=value lines of one bracketed block.
 * FormatHeader rebuilds a header from properties and options. FormatOptionLine writes the full
 * current|default|choices form that ParseOptionLine reads.
 */
#include "scripts/ScriptHeader.h"

#include <QRegularExpression>

namespace scripts {

// ModifiableFields, IsModifiableField and ModifiableFieldSet each spell out the same ids, 4 to 24
// and 44 to 46, so a change to one needs the same change in the other two.
const std::vector<int> &ModifiableFields()
{
    static const std::vector<int> ids { 4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                        16, 17, 18, 19, 20, 21, 22, 23, 24, 44, 45, 46 };
    return ids;
}

bool IsModifiableField(int id)
{
    return (id >= 4 && id <= 24) || (id >= 44 && id <= 46);
}

catalog::FieldSet ModifiableFieldSet()
{
    return catalog::FieldSet::range(4, 24) | catalog::FieldSet::range(44, 46);
}

QString FieldCatalogueName(int id)
{
    return catalog::isValidField(id) ? QString::fromLatin1(catalog::fieldInfo(id).caption) : QString();
}

// Searches all field ids by caption, and the first caption that matches decides the result: a name
// that belongs to a field outside the modifiable ranges gives -1.
int ModifiableFieldByName(const QString &name)
{
    for (int id = 0; id < catalog::kFieldCount; ++id)
        if (FieldCatalogueName(id) == name)
            return IsModifiableField(id) ? id : -1;
    return -1;
}

namespace {

// Leaves out untouched when the trimmed text is not a whole number, so callers can tell a missing
// number from zero.
bool toInt(QStringView text, int &out)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (ok)
        out = v;
    return ok;
}

} // namespace

// Example: "Lang=2|1|1=English|2=French" gives Value 2, Default 1 and two choices. Without a
// usable default the first choice's value is taken, and without a current value the default is:
// "Lang=|x|3=A" gives Default 3 and Value 3. A choice without "=" uses the whole item as its text
// and its number as its value, or 0 if it is not a number.
bool ParseOptionLine(const QString &line, TScriptOption &option, QString *error)
{
    const qsizetype eq = line.indexOf(u'=');
    const QString name = eq < 0 ? line.trimmed() : line.left(eq).trimmed();
    const QString rest = eq < 0 ? QString() : line.mid(eq + 1);
    // The name is trimmed but the rest is not, so "Name= " still counts as having a value.
    if (name.isEmpty() || rest.isEmpty()) {
        if (error)
            *error = QStringLiteral("Emty name or value");
        return false;
    }
    option.Name = name;
    option.Choices.clear();
    const QStringList parts = rest.split(u'|');
    int current = 0, def = 0;
    const bool hasCurrent = toInt(parts.value(0), current);
    const bool hasDefault = parts.size() > 1 && toInt(parts.at(1), def);
    for (qsizetype i = 2; i < parts.size(); ++i) {
        const QString &item = parts.at(i);
        const qsizetype e = item.indexOf(u'=');
        TScriptValue v;
        if (e < 0) {
            if (!toInt(item, v.Value))
                v.Value = 0;
            v.Text = item;
        } else {
            if (!toInt(QStringView(item).left(e), v.Value))
                v.Value = 0;
            v.Text = item.mid(e + 1);
        }
        option.Choices.append(v);
    }
    option.Default = hasDefault ? def : (option.Choices.isEmpty() ? 0 : option.Choices.first().Value);
    option.Value = hasCurrent ? current : option.Default;
    return true;
}

// Always writes both numbers and every choice in value=text form, even for choices that were read
// without "=".
QString FormatOptionLine(const TScriptOption &option)
{
    QString line =
        option.Name + u'=' + QString::number(option.Value) + u'|' + QString::number(option.Default);
    for (const TScriptValue &v : option.Choices)
        line += u'|' + QString::number(v.Value) + u'=' + v.Text;
    return line;
}

// For a header that opens with "(*" but has no "*)", the whole text counts as header, while
// StripHeader returns the whole text as body.
QString HeaderText(const QString &fileText)
{
    if (!fileText.startsWith(u"(*"))
        return {};
    const qsizetype end = fileText.indexOf(u"*)");
    return end < 0 ? fileText : fileText.left(end + 2);
}

// The block name must match exactly, including case. Reading stops at the first line without "=",
// such as a blank line or the next "[...]". A CR left at a line end by CR LF is dropped. A block
// name with no line break after it gives an empty list.
QList<QPair<QString, QString>> HeaderBlock(const QString &header, const QString &block)
{
    QList<QPair<QString, QString>> out;
    const qsizetype at = header.indexOf(u'[' + block + u']');
    if (at < 0)
        return out;
    const qsizetype lineEnd = header.indexOf(u'\n', at);
    if (lineEnd < 0)
        return out;
    const auto lines = QStringView(header).mid(lineEnd + 1).split(u'\n');
    for (QStringView line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            break;
        out.append({ line.left(eq).toString(), line.mid(eq + 1).toString() });
    }
    return out;
}

QString StripHeader(const QString &fileText)
{
    if (!fileText.startsWith(u"(*"))
        return fileText;
    const qsizetype end = fileText.indexOf(u"*)");
    if (end < 0)
        return fileText;
    // Only CR LF pairs are removed, so a lone LF after "*)" stays at the start of the body.
    QString body = fileText.mid(end + 2);
    while (body.startsWith(u"\r\n"))
        body.remove(0, 2);
    return body;
}

// The header is framed by "(" plus 51 asterisks and by 51 asterisks plus ")", so HeaderText and
// StripHeader find it again by its leading "(*" and the first "*)". The blank line after GetInfo
// ends the Infos block for HeaderBlock. Options are written in the order given.
QString FormatHeader(const TScriptProperties &p, const TScriptOptions &options)
{
    const QString nl = QStringLiteral("\r\n");
    QString h = u'(' + QString(51, u'*') + nl + nl;
    h += QStringLiteral("Orvik Movie Catalog importation script") + nl;
    h += QStringLiteral("https://orvik-movie-catalog.example.org/") + nl + nl;
    h += QStringLiteral("[Infos]") + nl;
    const QPair<const char *, QString> infos[] = {
        { "Authors", p.Authors }, { "Title", p.Title },       { "Description", p.Description },
        { "Site", p.Site },       { "Language", p.Language }, { "SiteIcon", p.SiteIcon },
        { "Version", p.Version }, { "Comments", p.Comments }, { "License", p.License },
    };
    for (const auto &info : infos)
        h += QLatin1String(info.first) + u'=' + info.second + nl;
    h += QStringLiteral("GetInfo=") + (p.GetInfo ? u'1' : u'0') + nl + nl;
    h += QStringLiteral("[Options]") + nl;
    for (const auto &option : options)
        h += FormatOptionLine(*option) + nl;
    h += nl + QString(51, u'*') + u')' + nl + nl;
    return h;
}

// The time is converted to local time first. A moment at exactly local midnight gives only the
// dd.MM.yyyy part.
QString ScriptTimeStamp(const QDateTime &time)
{
    const QDateTime local = time.toLocalTime();
    const QString date = local.date().toString(QStringLiteral("dd.MM.yyyy"));
    if (local.time() == QTime(0, 0))
        return date;
    return date + u' ' + local.time().toString(QStringLiteral("HH.mm.ss"));
}

} // namespace scripts
