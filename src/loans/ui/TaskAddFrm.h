#pragma once

#include "loans/Tasks.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TOrvikMcSettings;

namespace loans::ui {

class ToolbarCells;

// Opens a task's web address or document the way card links are opened:
// never a program (scripts write tasks too). An empty text does nothing;
// false when nothing was opened.
bool OpenTaskUrl(const QString &text);

// "Add Task" / "Edit Task": one task's name, explanation, extra text, status
// and web address. OK needs a name; a status list without a choice shows
// "Waiting". The placement is kept under Forms TaskAddFrm.
class TTaskAddFrm : public QDialog
{
    Q_OBJECT
public:
    TTaskAddFrm(QWidget *owner, const QString &caption, TOrvikMcSettings &settings,
                const ToolbarCells &cells);
    ~TTaskAddFrm() override;

    void setTask(const Task &task);
    Task task() const; // without its id

    void accept() override;
    void done(int result) override;

    QLineEdit *eTaskName;
    QPlainTextEdit *mExplain;
    QLineEdit *eExtra;
    QComboBox *cbStatus;
    QLineEdit *eUrl;
    QToolButton *bUrl;
    QPushButton *bOK, *bCancel;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TOrvikMcSettings &m_settings;
    bool m_stored = false;
};

} // namespace loans::ui
