#pragma once

#include <QString>

namespace exchange::ui {

// "Description|*.a;*.b|..." pairs as a file dialog's filter: each
// description keeps its text before the parenthesis and shows the patterns.
QString QtFileFilter(const QString &pairs);

} // namespace exchange::ui
