#pragma once

#include "settings/Associations.h"

#include <QIcon>
#include <QString>

// The icon of a tool's program: the icon of the desktop entry that starts
// the program (found by the entry's name or by the program named in its
// Exec line), else the desktop's icon for a file of that name. "Explorer.exe"
// shows the file manager's icon. A null icon when there is none.
QIcon ToolProgramIcon(const QString &program, bool large);

// The Icon value of the desktop entry that starts `program` (a name or a
// path; compared by the file name), searched in the applications folders of
// `dirs`; empty when no entry names it.
QString ToolIconName(const QString &program, const XdgDirs &dirs);
