/*
 * Parses dotted numeric versions and compares them part by part. ReadVersionFile holds the
 * server's file to the same form, so only a comparable version is passed on.
 */
#include "update/Version.h"

#include "update/UpdateText.h"

#include <QRegularExpression>

std::optional<QList<int>> ParseVersion(const QString &text)
{
    // Allows one to four parts of at most nine digits each, so toInt cannot overflow. "2.10"
    // passes; "v2.1" and "1.2.3.4.5" do not.
    static const QRegularExpression form(QStringLiteral("^\\d{1,9}(\\.\\d{1,9}){0,3}$"));
    const QString trimmed = text.trimmed();
    if (!form.match(trimmed).hasMatch())
        return std::nullopt;
    QList<int> parts;
    for (const QString &part : trimmed.split(QLatin1Char('.')))
        parts.append(part.toInt());
    return parts;
}

int CompareVersions(const QString &a, const QString &b)
{
    const auto left = ParseVersion(a);
    const auto right = ParseVersion(b);
    if (!left || !right)
        return int(bool(left)) - int(bool(right));
    for (qsizetype i = 0; i < std::max(left->size(), right->size()); ++i) {
        // value(i, 0) supplies 0 for a missing part, so 1.3 and 1.3.0 compare equal.
        const int x = left->value(i, 0);
        const int y = right->value(i, 0);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

bool IsNewerVersion(const QString &offered, const QString &running)
{
    return ParseVersion(offered) && CompareVersions(offered, running) > 0;
}

std::optional<QString> ReadVersionFile(const QByteArray &content, QString *error)
{
    auto fail = [error](const char *reason) -> std::optional<QString> {
        if (error)
            *error = UpdateTr(reason);
        return std::nullopt;
    };
    if (content.size() > kMaxVersionFileBytes)
        return fail(UpdateTrNoop("The version file on the update server is too large."));
    const QString text = QString::fromUtf8(content).trimmed();
    if (text.isEmpty())
        return fail(UpdateTrNoop("The version file on the update server is empty."));
    if (!ParseVersion(text))
        return fail(UpdateTrNoop("The version file on the update server holds no version number."));
    return text;
}
