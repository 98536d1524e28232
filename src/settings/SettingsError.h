#pragma once

#include <QString>
#include <stdexcept>

// Raised when a settings file cannot be written; the text names the file and
// the reason and is meant to be shown to the user as it stands.
class ESettingsError : public std::runtime_error
{
public:
    explicit ESettingsError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};
