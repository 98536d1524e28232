#pragma once

#include <QStringList>
#include <QTextStream>

namespace cli {

// Exit statuses of orvikmc-cli.
enum ExitCode { Ok = 0, Failed = 1, Usage = 2 };

// Runs one command line (without the program name); output and errors go to
// the streams. Every failure gives a message and a non-zero status.
int run(const QStringList &args, QTextStream &out, QTextStream &err);

} // namespace cli
