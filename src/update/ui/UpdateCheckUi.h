#pragma once

#include "update/UpdateCheck.h"

#include <QString>
#include <functional>

class QWidget;

// What the catalog program does with a check's result: says what a manual
// check found (an automatic one only speaks of a newer version). For a newer
// version a portable copy asks "There's a new version ..."; on Yes it saves
// the settings (saveSettings), starts the Updater beside the program and
// returns true: the caller then ends the program at once (exit code 1). An
// installed copy is only told where the new version is.
struct UpdateOffer
{
    QString programFolder; // AppFolder() of the executable, ends with "/"
    QString runningVersion;
    QString server; // the update server setting
    std::function<void()> saveSettings;
    QString language; // passed on to the Updater
};
bool HandleUpdateCheckResult(QWidget *owner, const UpdateCheckResult &result, bool manual,
                             const UpdateOffer &offer);
