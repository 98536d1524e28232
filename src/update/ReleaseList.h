#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// The files list of a release, made from the folder that holds the new
// program files: CREATEDIR for each subfolder, then for each file REMFILE and
// COPYFILE with its address under baseUrl, SHA-256 and size, and LAUNCH of the
// catalog program when the folder has it. Lines end with CR LF. Returns an
// empty list and the reason in *error when a file cannot be read or baseUrl is
// not https.
QByteArray MakeReleaseList(const QString &folder, const QUrl &baseUrl, const QString &catalogProgram,
                           QString *error);
