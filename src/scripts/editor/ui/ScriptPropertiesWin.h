#pragma once

#include <QDialog>
#include <QIcon>
#include <functional>

class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace scripts {
class TScriptInfo;
}

// " Script Properties": the header of one script (ten properties), its
// options (Add, Delete) and the values of the selected option with its
// default. OK copies the ten values into the script; Close keeps them.
// Option and value edits change the script's options at once.
class TScriptPropertiesWin : public QDialog
{
    Q_OBJECT
public:
    TScriptPropertiesWin(QWidget *parent, scripts::TScriptInfo &script, const QStringList &languages);

    // True on OK.
    bool Execute();
    // The site icon was fetched again or cleared (OK only); its picture
    // bytes (empty when cleared) for the save after the script.
    bool IconChanged() const { return m_iconChanged; }
    const QByteArray &IconBytes() const { return m_iconBytes; }

    // Seams (defaults: the program's windows).
    std::function<bool(const QString &caption, QString &text)> editMemo;
    std::function<bool(const QString &prompt, QString &answer)> askText;
    std::function<bool(const QString &question)> confirm;
    // Fetches the picture at a site icon's address (empty bytes on failure).
    std::function<QByteArray(const QString &address)> downloadIcon;

    // The widgets (tests drive them).
    QTableWidget *grdProperties;
    QComboBox *cmbLanguage, *cmbGetInfo;
    QListWidget *lstOptions;
    QPushButton *btnAdd, *btnDelete;
    QGroupBox *grpValues;
    QTableWidget *grdValues;
    QComboBox *cmbDefault;
    QPushButton *btnOK, *btnClose;

    // The value column of the property grid, in row order.
    QStringList PropertyValues() const;
    void SetPropertyValue(int row, const QString &value);
    // The ellipsis of Site icon, Comments and License.
    void EditRow(int row);
    void AddOptionAsked();
    void DeleteSelectedOption();

private:
    void fillOptions(const QString &select);
    void showValues();
    void valuesEdited();
    void defaultChosen();
    QString selectedName() const;

    scripts::TScriptInfo &m_script;
    QByteArray m_iconBytes;
    bool m_iconChanged = false;
    bool m_filling = false;
};
