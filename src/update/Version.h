#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// Program versions "major.minor.release" (more or fewer numeric parts are
// accepted). Versions compare as numbers part by part, a missing part counting
// as 0: 1.10.0 > 1.3.0 and 1.3 == 1.3.0.
std::optional<QList<int>> ParseVersion(const QString &text);
// <0, 0, >0; an unreadable version is older than any readable one.
int CompareVersions(const QString &a, const QString &b);
bool IsNewerVersion(const QString &offered, const QString &running);

// The content of the server's version file: the version after trimming white
// space (a trailing line break is no part of it). Empty, HTML, oversized (more
// than kMaxVersionFileBytes) or unreadable content gives std::nullopt and the
// reason in *error.
inline constexpr qsizetype kMaxVersionFileBytes = 1024;
std::optional<QString> ReadVersionFile(const QByteArray &content, QString *error = nullptr);
