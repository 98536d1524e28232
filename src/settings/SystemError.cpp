/*
 * Turns an error number into the C library's message, cutting trailing blanks, control characters
 * and points.
 */
#include "settings/SystemError.h"

#include <cstring>

QString SystemErrorText(int code)
{
    QString text = QString::fromLocal8Bit(std::strerror(code));
    qsizetype end = text.size();
    while (end > 0 && (text.at(end - 1).unicode() <= 32 || text.at(end - 1) == QLatin1Char('.')))
        --end;
    text.truncate(end);
    return text;
}
