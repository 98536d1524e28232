#pragma once

#include <QString>
#include <stdexcept>

// The ".ovk" file type of the user's desktop (freedesktop.org): a MIME type
// "application/x-orvikmoviecatalog" described as "Orvik Movie Catalog" in
// <data home>/mime/packages, and a desktop entry "OrvikMovieCatalog.desktop"
// in <data home>/applications that opens such files with the program
// ("<program>" "%f") and shows the program's file-type icon. The desktop's
// caches are refreshed with update-mime-database and update-desktop-database
// when they are installed.

namespace mainwindow {

struct FileTypeTarget
{
    QString dataHome; // $XDG_DATA_HOME, else ~/.local/share
    QString executable; // full path of the program
    QString iconFile; // AppFolder + "Toolbars/FileType.ico"
    bool runUpdateTools = true;

    static FileTypeTarget forRunningProgram(const QString &appFolder);
};

class EFileTypeError : public std::runtime_error
{
public:
    EFileTypeError(int code, const QString &text);
    int code() const { return m_code; }
    // "Error creating file association:\r\n%d - %s", translated.
    QString message() const { return m_message; }

private:
    int m_code;
    QString m_message;
};

inline const char *kMimeType = "application/x-orvikmoviecatalog";
inline const char *kDesktopEntryName = "OrvikMovieCatalog.desktop";
inline const char *kMimePackageName = "OrvikMovieCatalog.xml";

// Both raise EFileTypeError when a file cannot be written or removed.
void registerFileType(const FileTypeTarget &target);
// Removes only files that this program wrote (recognised by their content).
void unregisterFileType(const FileTypeTarget &target);

} // namespace mainwindow
