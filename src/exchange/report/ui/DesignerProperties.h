#pragma once

#include "exchange/report/ReportDesignModel.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QStackedWidget;

namespace exchange::report::ui {

// The designer's property panel: the report's page and data source with
// nothing selected, a band's height, group key, columns and breaks, or an
// object's place, text, font, colours, alignment, wrapping and stretching.
// Every change is one undoable edit of the model.
class DesignerProperties : public QWidget
{
    Q_OBJECT
public:
    explicit DesignerProperties(ReportDesignModel &model, QWidget *parent = nullptr);

    // The page shown: 0 report, 1 band, 2 object.
    int pageIndex() const;

    QLineEdit *eName, *eKey, *eColor, *eFill;
    QComboBox *cbSource, *cbBreak, *cbHAlign, *cbVAlign;
    QDoubleSpinBox *sePageWidth, *sePageHeight, *seMargin[4], *seBandHeight, *seGap, *seGeometry[4],
        *seFontSize, *seLineWidth;
    QSpinBox *seColumns;
    QCheckBox *chLandscape, *chSortByKey, *chKeepTogether, *chBold, *chItalic, *chUnderline, *chWrap,
        *chStretch;
    QPlainTextEdit *eText;
    QFontComboBox *cbFont;

private:
    QWidget *reportPage();
    QWidget *bandPage();
    QWidget *objectPage();
    void show();
    void editBand(const std::function<void(ReportBand &)> &change);
    void editObject(const std::function<void(ReportObject &)> &change);

    ReportDesignModel &m_model;
    QStackedWidget *m_pages;
    bool m_showing = false;
};

} // namespace exchange::report::ui
