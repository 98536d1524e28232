#pragma once

#include <QString>
#include <exception>

namespace catalog {

// An error of the catalog engine or of the data in it. The text is shown to
// the user as it stands, so it is already translated where it is ours.
class EDatabaseError : public std::exception
{
public:
    enum class Kind { General, Locked, NotACatalog, Constraint, UnknownField, ReadOnly };

    explicit EDatabaseError(QString message, Kind kind = Kind::General)
        : m_message(std::move(message))
        , m_kind(kind)
        , m_utf8(m_message.toUtf8())
    {
    }
    const QString &message() const { return m_message; }
    Kind kind() const { return m_kind; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    Kind m_kind;
    QByteArray m_utf8;
};

// A text that cannot be read as the number or date asked for.
class EConvertError : public std::exception
{
public:
    explicit EConvertError(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
    {
    }
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace catalog
