#pragma once

#include <QString>
#include <stdexcept>

// The C library's message for an error number, with trailing blanks, control
// characters and points removed.
QString SystemErrorText(int code);

// A failure of the operating system, carrying its error number.
class ESystemError : public std::runtime_error
{
public:
    explicit ESystemError(int code)
        : std::runtime_error(SystemErrorText(code).toStdString())
        , m_code(code)
    {
    }
    int code() const { return m_code; }
    QString message() const { return SystemErrorText(m_code); }

private:
    int m_code;
};
