#pragma once

#include "exchange/amm/AmmSource.h"
#include "exchange/ui/ImportSourcePage.h"

class QLabel;

namespace exchange::ui {

// The "All MyMovies" page: Browse reads the chosen ".amm" file whole; Import
// adds all its movies with their covers and screenshots in one transaction.
class TAmmImportPage : public ImportSourcePage
{
    Q_OBJECT
public:
    TAmmImportPage(catalog::CatalogSession &session, QWidget *parent = nullptr);

    QString fileFilter() const override;
    bool openFile(const QString &path) override;
    bool canImport() const override;
    bool runImport() override;

    // Takes tables read from `path` (what openFile does after reading; for
    // tests, which cannot write the other program's files).
    void takeSource(const QString &path, exchange::amm::AmmSource source);
    const QString &sourcePath() const { return m_path; }
    QLabel *stateLabel() const { return m_state; }

private:
    void showState();

    catalog::CatalogSession &m_session;
    exchange::amm::AmmSource m_source;
    QString m_path;
    bool m_analysed = false;
    QLabel *m_state;
};

} // namespace exchange::ui
