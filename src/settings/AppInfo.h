#pragma once

#include <QString>

// The program's own version, four parts "major.minor.release.build" (the
// project version, build 0 when it has only three parts).
QString FileVersionText();
// The version of one of the program's files. Programs of this installation
// (the files beside the running executable) share the program's version; any
// other file has no version record and raises ESystemError (ENODATA).
QString FileVersionText(const QString &file);
// FileVersionText() without its last part: "1.3.0" for "1.3.0.127". Written
// into the settings files.
QString ProgramVersion();

// The program's own folder with a trailing "/": where its settings, templates,
// scripts and translations live. Set once at start with InitAppFolder (or by
// tests with SetAppFolder); empty before.
QString AppFolder();
void SetAppFolder(const QString &folder);

// Chooses the program's folder:
//  - the executable's folder when it is writable and is not an installation
//    (a portable copy or the build folder);
//  - otherwise dataHome + "OrvikMovieCatalog/", where every file of the
//    installed read-only resources (installedData) that the user does not
//    have yet is copied; the user's own copies are never overwritten.
// The result ends with "/".
QString ResolveAppFolder(const QString &executableDir, const QString &dataHome, const QString &installedData);

// ResolveAppFolder for the running program (XDG data home, the installed
// resources relative to the executable) and SetAppFolder with the result.
QString InitAppFolder();

// The settings file of a program: its executable's name with ".xml" in the
// program's folder ("OrvikMovieCatalog.xml").
QString SettingsFilePath(const QString &appFolder, const QString &executablePath);
