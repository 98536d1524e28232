#pragma once

#include "catalog/Movie.h"
#include "scripts/ScriptHost.h"
#include "scripts/ScriptList.h"
#include "scripts/download/DownloadClient.h"

#include <QImage>
#include <QList>
#include <functional>

class QMenu;
class QWidget;
class TWorkWin;
namespace catalog {
class TMM;
}

// What a script run from the movie editor needs of the program.
struct TScriptRunSetup
{
    QString CataloguePath; // the program folder's Scripts.ini
    scripts::TScriptPlaces Places; // Scripts folder, open catalog and its folders
    DownloadProxy Proxy;
    catalog::TMM *Catalog = nullptr; // the open catalog (scripts read it through cursors of their own)
    qint64 MovieId = 0; // the edited movie's ARCHIVEID (0 for a new movie)
    TWorkWin *Work = nullptr; // the program's progress window (may be null)
    std::function<void(int index, int value)> MovieListAction; // MovieList() of scripts
};

struct TScriptRunOutcome
{
    bool Ran = false; // the script ran to its end
    QList<int> Merged; // field ids merged into the movie, ascending
    bool Picture = false; // Picture was chosen: replace the editor's picture
    QImage PictureImage; // null: the picture was deleted in the results window
    QByteArray PictureBytes;
    QString PictureSuffix; // "jpg" or "png"
};

// Runs an information script for the movie editor: the movie's values are
// the old values; the fields the user ticks in the results window are
// written into the movie (pictures aside: see the outcome). Scripts.ini is
// saved when the user saved a new field selection.
TScriptRunOutcome RunScriptForEditor(QWidget *owner, const QString &scriptPath, catalog::TMovie &movie,
                                     const TScriptRunSetup &setup);
// Stops the script running from RunScriptForEditor, if any (the owner is
// closing, the program ends).
void CancelRunningScript();
bool ScriptIsRunning();

// The editor's search menu: one action per script (the chosen list, or the
// shipped scripts when it is empty), a separator and "Configure List".
void FillSearchMenu(QMenu *menu, const scripts::TWebScriptList &scripts,
                    std::function<void(const QString &path)> run, std::function<void()> configure);
