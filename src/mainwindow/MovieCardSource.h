#pragma once

#include "mainwindow/CardTemplate.h"

namespace catalog {
class TMM;
class TMovieSQL;
} // namespace catalog

// The card's data: the data module's current ARCHIVE row and its DISCS rows,
// with field texts from the field helper.

namespace mainwindow {

class MovieCardSource : public card::CardDataSource
{
public:
    MovieCardSource(catalog::TMM &mm, catalog::TMovieSQL &sql)
        : m_mm(mm)
        , m_sql(sql)
    {
    }

    QString fieldText(int fieldId) override;
    void discsFirst() override;
    bool discsEof() override;
    void discsNext() override;
    QString castText() override;
    void setCastCursor(const QString &actor, const QString &character) override;
    bool fileExists(const QString &path) override;

private:
    catalog::TMM &m_mm;
    catalog::TMovieSQL &m_sql;
};

} // namespace mainwindow
