#pragma once

#include <QString>

namespace catalog {

// The numbering of new media labels, one record for the whole process.
struct TAutoNumberState
{
    bool AutoNumber = false;
    int ReadyNumber = 1; // the next number to use
    QString Format; // at most 15 characters, one integer argument; empty means "DVD-%.4d"
    QString Label; // the last label made, at most 15 characters
    bool Suspended = false;

    // Applies the format to ReadyNumber, keeps the result as Label and gives it.
    QString MakeLabel();
};

extern TAutoNumberState AutoNumberState;

inline const QString DefaultLabelFormat = QStringLiteral("DVD-%.4d");

// A C-style format with one integer conversion (%d, %i, %u, %x, %X with flags,
// width and precision) applied to a number. Only that one conversion is
// honoured; any other "%" sequence is kept as text, so a format typed by the
// user can never read arguments that are not there.
QString formatLabelNumber(const QString &format, int number);

} // namespace catalog
