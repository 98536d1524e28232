#pragma once

#include "catalog/MovieRec.h"
#include "loans/LoanModels.h"
#include "loans/Loans.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QLineEdit;
class QMainWindow;
class QPushButton;
class QSplitter;
class QTableView;
class QToolBar;
class TOrvikMcSettings;

namespace catalog {
class CatalogSession;
}
namespace mainwindow {
class MovieListModel;
}

namespace loans::ui {

// "Loans Manager": the borrowers and their loans above, the catalog's movies
// below; a movie picked in the movie list is lent to the chosen borrower.
// Runs modally; a main window inside carries the two panels "Loan List" and
// "Film List" and the status bar ("Total Lent", the movie list's position,
// the focused movie). Settings under Forms LoansFrm and LoansFrmOption.
class TLoansFrm : public QDialog
{
    Q_OBJECT
public:
    TLoansFrm(QWidget *owner, catalog::CatalogSession &session, TOrvikMcSettings &settings);
    ~TLoansFrm() override;

    void done(int result) override;

    // Where the movie list takes its records when shown: by default they are
    // read from the catalog; a caller that holds them already (the main
    // window's list) hands over a copy instead, which is much faster on a
    // large catalog. Set before the window is shown.
    using MovieSource = std::function<std::vector<catalog::TMovieRec>()>;
    void setMovieSource(MovieSource source) { m_movieSource = std::move(source); }

    // The commands (also for tests).
    void addBorrower();
    void editBorrower();
    void deleteBorrower();
    void loanMovie();
    void returnMovie();
    void deleteLoan();
    void quickFind();
    void showAllMovies();
    void updateActions();

    int selectedBorrowerRow() const;
    int selectedLoanRow() const;
    qint64 focusedMovieId() const; // -1 for none
    void selectBorrower(int row);
    void selectLoan(int row);
    void focusMovie(int viewRow);

    QAction *acLoanMovie, *acReturnMovie, *acDeleteLoan, *acExit;
    QAction *acAddBorrower, *acEditBorrower, *acDeleteBorrower;
    QToolBar *tbLoan, *tbBorrower;
    QTableView *LWLoan, *LWBorrower, *VS;
    QSplitter *spLoans;
    QDockWidget *dkLoans, *dkFilms;
    QComboBox *cbQuickFindField;
    QLineEdit *eQuickFind;
    QPushButton *bFind, *bShowAll;
    QLabel *stTotal, *stRecord, *stMovie;

    BorrowerListModel *borrowers() const { return m_borrowers; }
    LoanListModel *loans() const { return m_loans; }
    mainwindow::MovieListModel *movies() const { return m_movies; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildLoanPanel();
    QWidget *buildFilmPanel();
    void applySettings();
    void storeSettings();
    void loadLists();
    void loadLoans();
    void refreshTotal();
    void refreshMovieStatus();
    void movieHeaderClicked(int column);
    void movieHeaderMenu(const QPoint &pos);
    void moviesChanged(const QList<qint64> &ids);
    void moviesAdded(const QList<qint64> &ids);
    void moviesRemoved(const QList<qint64> &ids);
    // Fills the loan page of the entry dialog; true on OK.
    bool runLoanDialog(const QString &caption, Loan &loan, LoanState state);
    // Runs a write; false after an engine error (shown).
    bool write(const std::function<void()> &fn);

    catalog::CatalogSession &m_session;
    TOrvikMcSettings &m_settings;
    LoanStore m_store;
    QMainWindow *m_main;
    BorrowerListModel *m_borrowers;
    LoanListModel *m_loans;
    mainwindow::MovieListModel *m_movies;
    MovieSource m_movieSource;
    int m_quickFindField = 4;
    bool m_loaded = false, m_stored = false;
};

} // namespace loans::ui
