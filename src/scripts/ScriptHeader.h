#pragma once

#include "catalog/FieldCatalogue.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <vector>

class QIODevice;

// The header of a script file: a comment block at the very start ("(*" up
// to the first "*)") holding [Infos] and [Options] blocks, and the option
// line format shared with the catalogue.

namespace scripts {

// The 24 fields scripts may read and set, ascending.
const std::vector<int> &ModifiableFields();
bool IsModifiableField(int id);
catalog::FieldSet ModifiableFieldSet();
// The name a field has in the catalogue's Fields.Excluded (the field
// catalogue's English caption), and back (-1 when unknown or not modifiable).
QString FieldCatalogueName(int id);
int ModifiableFieldByName(const QString &name);

struct TScriptProperties
{
    QString Authors, Title, Description, Site, Language, SiteIcon, Version, Comments, License;
    int LicenseAccepted = 0;
    bool GetInfo = true;
    bool OldFormat = false;
};

struct TScriptValue
{
    int Value = 0;
    QString Text;
    friend bool operator==(const TScriptValue &, const TScriptValue &) = default;
};

struct TScriptOption
{
    QString Name;
    int Value = 0;
    int Default = 0;
    QList<TScriptValue> Choices;
};
using TScriptOptions = std::vector<std::unique_ptr<TScriptOption>>;

// "Name=current|default|1=First|2=Second". False (and the untranslated
// reason "Emty name or value") for a line without a name or a value.
bool ParseOptionLine(const QString &line, TScriptOption &option, QString *error = nullptr);
QString FormatOptionLine(const TScriptOption &option);

// The header text from the start up to and including the first "*)"; empty
// when the text does not start with "(*" (a script without a header).
QString HeaderText(const QString &fileText);
// The key=value lines of a block ("Infos") of a header, in order: from the
// line after the first "[Infos]" while lines hold "=".
QList<QPair<QString, QString>> HeaderBlock(const QString &header, const QString &block);
// The script body: the header and the line breaks after it removed.
QString StripHeader(const QString &fileText);
// Writes the header the program puts above a script body (CR LF line ends).
QString FormatHeader(const TScriptProperties &properties, const TScriptOptions &options);

// "14.12.2008 10.22.35"; the time is left out at exactly midnight.
QString ScriptTimeStamp(const QDateTime &time);

} // namespace scripts
