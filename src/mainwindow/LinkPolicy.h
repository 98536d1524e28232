#pragma once

#include <QString>
#include <QUrl>

// What a click on a card link may do. Card values come from web pages, so a
// link may open a web address in the browser or a document with its program,
// but never start a program: executable files (by permission bit, content
// type or a program suffix) are refused, and so are unknown schemes.

namespace mainwindow {

enum class LinkAction { OpenUrl, OpenDocument, Refused };

// A relative target is taken from the template folder (ends with "/").
LinkAction classifyLink(const QUrl &url, const QString &templateFolder);

bool isExecutableFile(const QString &path);

} // namespace mainwindow
