#pragma once

#include "catalog/MovieCursor.h"
#include "mainwindow/CardTemplate.h"

namespace catalog {
class TMovieSQL;
} // namespace catalog

// The card's data: the ARCHIVE row of a movie cursor and its DISCS rows, with
// field texts from a field helper over the same cursor.

namespace mainwindow {

class MovieCardSource : public card::CardDataSource
{
public:
    MovieCardSource(const catalog::MovieDatasets &rows, catalog::TMovieSQL &sql)
        : m_rows(rows)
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
    catalog::MovieDatasets m_rows;
    catalog::TMovieSQL &m_sql;
};

} // namespace mainwindow
