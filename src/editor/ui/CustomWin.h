#pragma once

#include "editor/EntryPages.h"
#include "settings/ToolList.h"
#include "settings/ui/ToolOptionsWin.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QToolButton;
class TDropValuesPage;
class TScriptListPage;
class TSettingsFolders;

// The multi-purpose modal entry dialog. The caller creates it with a page
// number and a caption, fills the page's controls, shows it, reads the
// controls when it closed with OK and frees it. Only the controls of the
// chosen page exist; the others stay null. OK (accept) keeps the dialog open
// while a required field is empty (editor::CheckBeforeOk), after a warning
// through the message box seam and with the focus in that field.
class TCustomWin : public QDialog
{
    Q_OBJECT
public:
    TCustomWin(QWidget *owner, int page, const QString &caption);

    editor::EntryPage Page() const { return m_page; }
    // Pages 5 and 6: whether "Multi" is chosen.
    bool IsMulti() const;
    // Page 15: the delay typed, 0 when it is not a number.
    int DelaySeconds() const;

    void accept() override;

    QPushButton *bOK = nullptr;
    QPushButton *bCancel = nullptr;

    // 1: one tool
    QLineEdit *eTitle = nullptr;
    QComboBox *eProgram = nullptr;
    QToolButton *bBrowseProgram = nullptr;
    QLineEdit *eParameters = nullptr;
    QPushButton *bMacros = nullptr;
    QListWidget *lbxMacros = nullptr;
    QPushButton *bInsertMacro = nullptr;
    // The folder the program browser starts in; the chosen program's folder
    // afterwards (the caller keeps it in Folders ToolOptionDir).
    QString ProgramFolder;
    // Offers $CURRENTVIDEOPATH as well (player tools).
    void SetPlayerMacros(bool player);

    // 2: pick one entry (OK only with a selection; a double-click is OK)
    QListWidget *lst = nullptr;
    // Widens the dialog so the longest entry fits (at least 200 pixels of
    // text), at most nine tenths of the screen, centred on the owner.
    void FitListWidth();

    // 3: one episode
    QLineEdit *eEpisodeTitle = nullptr;
    QPlainTextEdit *eEpisodePlot = nullptr;
    // 4: one link
    QLineEdit *eUrl = nullptr;
    QToolButton *bOpenUrl = nullptr;
    QLineEdit *eDescription = nullptr;
    // 5: soundtrack entries
    QLineEdit *eArtist = nullptr;
    QPlainTextEdit *mSoundTrack = nullptr;
    // 6: cast entries
    QLineEdit *eActor = nullptr;
    QLineEdit *eCharacter = nullptr;
    QPlainTextEdit *mCast = nullptr;
    // 5 and 6
    QRadioButton *rbSingle = nullptr;
    QRadioButton *rbMulti = nullptr;
    // 7 and 11: values of a drop-down list (11: with pictures)
    TDropValuesPage *DropValues = nullptr;
    // 8: scripts of the search menu
    TScriptListPage *ScriptList = nullptr;
    // 9: media label auto-numbering
    QCheckBox *cbAutoNumber = nullptr;
    QSpinBox *seReadyNumber = nullptr;
    QComboBox *cbFormat = nullptr;
    QLineEdit *ePreview = nullptr;
    // 10: update-check notice (no OK; Cancel reads "&Close")
    QLabel *lbCheckVersion = nullptr;
    QLabel *imgCheckVersion = nullptr;

    // 12: one borrower
    QLineEdit *edtFirstName = nullptr;
    QLineEdit *edtEmail = nullptr;
    QLineEdit *edtPhone = nullptr;
    QPlainTextEdit *MemoExplain = nullptr;
    // 13: one loan
    QLineEdit *eLoanLabel = nullptr;
    QLineEdit *eLoanMovie = nullptr;
    QDateEdit *dLentDate = nullptr;
    QCheckBox *cbReturn = nullptr;
    QDateEdit *dReturnDate = nullptr;
    // 15: slideshow delay
    QSlider *tbDelay = nullptr;
    QLineEdit *edtMiliSecond = nullptr;
    QLabel *lbDelayUnit = nullptr;
    QCheckBox *cbRepeat = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *BuildPage();
    QWidget *BuildTool();
    QWidget *BuildCheckVersion();
    QWidget *BuildList();
    QWidget *BuildEpisode();
    QWidget *BuildUrl();
    QWidget *BuildEntries(bool cast);
    QWidget *BuildAutoNumber();
    QWidget *BuildBorrower();
    QWidget *BuildLoan();
    QWidget *BuildDelay();
    // The field OK requires (and the focus at show), or null.
    QWidget *RequiredField() const;
    QString RequiredText() const;
    void UpdatePreview();
    void UpdateMode();

    editor::EntryPage m_page;
    QWidget *m_focus = nullptr;
    bool m_centred = false;
};

// The tool page on one tool (caption "Tool Properties", through the entry
// dialog seam); on OK the tool takes the three texts and true is returned.
// `programFolder` is where the program browser starts, and the chosen
// program's folder afterwards (the caller keeps it in Folders ToolOptionDir).
bool EditToolProperties(QWidget *owner, TTool &tool, ToolKind kind, QString &programFolder);
// The editor the tool options window uses: EditToolProperties with the
// program browser's folder kept in Folders ToolOptionDir (may be null).
ToolPropertiesEditor ToolPropertiesEditorFor(TSettingsFolders *folders);
