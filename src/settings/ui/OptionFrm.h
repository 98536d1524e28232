#pragma once

#include <QDialog>
#include <QIcon>
#include <QList>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class TColorSwatch;
class TOrvikMcSettings;

// What the options window needs from the main window.
struct TOptionContext
{
    struct Column
    {
        int number; // the list's column number
        QString caption;
    };
    // The movie list's visible columns in display order (column 0 is left out).
    QList<Column> columns;
    // How many columns the list has (IncSearch runs from 1 to one less).
    int columnCount = 0;
    // The toolbar themes offered.
    QStringList themes;
    // An image of the toolbar strip in use (10, 50, 7, 79 for the pages).
    std::function<QIcon(int index)> image;
    // Called after OK wrote the keys: the caller applies them.
    std::function<void()> applied;
};

// The options window " Options": the user-facing keys of the Options
// section on four pages (General, Picture, Personel, Connection) chosen in a
// tree. The keys are read when it opens and written only on "OK.", which
// then also saves the settings file and calls the context's `applied`;
// Cancel changes nothing.
class TOptionFrm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kHelpContext = 1010;
    enum Page { General, Picture, Personel, Connection, PageCount };

    TOptionFrm(QWidget *owner, TOrvikMcSettings &settings, TOptionContext context);

    // Creates the window on the page (0-3), shows it modally and frees it;
    // true when it closed with "OK.". The page shown last is kept.
    static bool ShowOptions(QWidget *owner, TOrvikMcSettings &settings, int page, TOptionContext context);
    // The page the window showed when it last closed (0 at first).
    static int LastPage();

    void SelectPage(int page);
    int CurrentPage() const;
    QString HeaderText() const;
    // "Default Settings": resets the controls of the current page.
    void DefaultSettings();
    // "OK.": writes the keys, saves the file, applies and closes.
    void Ok();
    void done(int result) override;

    // Test seam: runs instead of the modal loop of ShowOptions.
    using Runner = std::function<int(TOptionFrm &)>;
    static void SetRunner(Runner runner);

    QTreeWidget *tvPages = nullptr;
    QStackedWidget *Pages = nullptr;
    QLabel *lbHeader = nullptr;
    QLabel *imgHeader = nullptr;
    QToolButton *bDefault = nullptr;
    QPushButton *bOK = nullptr;
    QPushButton *bCancel = nullptr;
    QPushButton *bHelp = nullptr;

    // General
    QComboBox *cbIncSearch = nullptr;
    QGroupBox *gbShowIcons = nullptr;
    QRadioButton *rbFormatIcons = nullptr;
    QRadioButton *rbMediaIcons = nullptr;
    QComboBox *cbIconSet = nullptr;
    QComboBox *cbColorType = nullptr;
    QComboBox *cbTheme = nullptr;
    TColorSwatch *swListColor = nullptr;
    TColorSwatch *swOddColor = nullptr;
    TColorSwatch *swListTextColor = nullptr;
    TColorSwatch *swSelectColor = nullptr;
    TColorSwatch *swSelectTextColor = nullptr;
    QCheckBox *cbForceFont = nullptr;
    QComboBox *cbFontName = nullptr;
    QCheckBox *cbResizeTitle = nullptr;
    QComboBox *cbLanguage = nullptr;
    QCheckBox *cbAutoNumber = nullptr;
    QSpinBox *seReadyNumber = nullptr;
    QComboBox *cbNumberFormat = nullptr;
    // Picture
    TColorSwatch *swSelColor = nullptr;
    TColorSwatch *swUnSelColor = nullptr;
    TColorSwatch *swImageBgColor = nullptr;
    QRadioButton *rbDefaultEditor = nullptr;
    QRadioButton *rbExternalEditor = nullptr;
    QSpinBox *seThumbHeight = nullptr;
    QSpinBox *seThumbWidth = nullptr;
    QCheckBox *cbShowThumbTxt = nullptr;
    // Personel
    QCheckBox *cbUser[5] = {};
    QLabel *lbUser[5] = {};
    QLineEdit *eUser[5] = {};
    QLineEdit *eUserLookup1 = nullptr;
    QLineEdit *eUserLookup2 = nullptr;
    QLineEdit *eUserText1 = nullptr;
    QLineEdit *eUserText2 = nullptr;
    // Connection
    QComboBox *cbAutoUpdates = nullptr;
    QGroupBox *gbProxy = nullptr;
    QLineEdit *eProxyServer = nullptr;
    QSpinBox *sePort = nullptr;
    QLineEdit *eProxyUser = nullptr;
    QLineEdit *ePassword = nullptr;
    QLabel *lbPasswordSession = nullptr;

private:
    QWidget *BuildGeneral();
    QWidget *BuildPicture();
    QWidget *BuildPersonel();
    QWidget *BuildConnection();
    void FillIconSets();
    void FillIncSearch();
    void ReadKeys();
    void WriteKeys();
    void UpdateEnabling();

    TOrvikMcSettings &m_settings;
    TOptionContext m_context;
    QString m_passwordRead;
    int m_page = -1;
};
