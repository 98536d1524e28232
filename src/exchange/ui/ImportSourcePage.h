#pragma once

#include <QWidget>

class TOrvikMcSettings;

namespace catalog {
class CatalogSession;
}

namespace exchange::ui {

// A page of the import window for a source other than rows of a file (a
// database read by an import script, another catalog program's file). The
// window keeps the "Import from" line and the buttons; the page reads the
// chosen file and imports.
class ImportSourcePage : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The browse dialog's filter ("Description (*.x *.y);;...").
    virtual QString fileFilter() const = 0;
    // Reads the chosen file (Browse); false after an error (shown).
    virtual bool openFile(const QString &path) = 0;
    // Whether the Import button is enabled.
    virtual bool canImport() const = 0;
    // The Import button; true when movies were added (the window closes).
    virtual bool runImport() = 0;
    // Asked before the window closes; false keeps it open.
    virtual bool mayClose() { return true; }

Q_SIGNALS:
    // The page's state changed: the window updates its enabling.
    void changed();
    // The file the page reads now (after Browse or the page's own choice);
    // empty when a file could not be read and none is open.
    void sourceChanged(const QString &path);
};

// The Access page (an import script over a Jet database) and the page of
// another catalog program's ".amm" files.
ImportSourcePage *CreateAccessImportPage(catalog::CatalogSession &session, TOrvikMcSettings &settings,
                                         QWidget *parent);
ImportSourcePage *CreateAmmImportPage(catalog::CatalogSession &session, TOrvikMcSettings &settings,
                                      QWidget *parent);

} // namespace exchange::ui
