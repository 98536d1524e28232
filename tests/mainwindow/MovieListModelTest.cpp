// The movie list model: the model tester, sorting, quick find, check marks,
// icons and the rows TMovieSQL collects ids from.
#include "mainwindow/MovieListModel.h"

#include "catalog/FieldIds.h"
#include "catalog/TextCollation.h"
#include "mainwindow/ListColumns.h"
#include "mainwindow/MediaIconLookup.h"
#include "mainwindow/MovieListSort.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace mainwindow;
using catalog::TMovieRec;

namespace {

// What the list sorts by: the folded base letter of each code point (accents
// and letter case ignored, combining marks skipped), as the catalog's SQL
// collation orders texts.
QString sortUnits(const QString &text)
{
    // Each code point is folded on its own: below 0x80 through foldCase, above through baseLetter.
    // A code point that folds to zero is dropped, but a real NUL is kept as QChar(0), so texts
    // with embedded NULs still compare position by position rather than losing the NUL.
    QString out;
    for (const char32_t cp : text.toUcs4()) {
        const char32_t base = cp < 0x80 ? catalog::foldCase(cp) : catalog::baseLetter(cp);
        if (base)
            out += QString::fromUcs4(&base, 1);
        else if (cp == 0)
            out += QChar(0);
    }
    return out;
}

TMovieRec rec(int id, const char *title, int year, const char *source = "", const char *format = "")
{
    TMovieRec r;
    r.ARCHIVEID = id;
    r.ORIGINAL_TITLE = QString::fromUtf8(title);
    r.YEAR = year;
    r.SOURCE = QString::fromUtf8(source);
    r.MEDIA_FORMAT = QString::fromUtf8(format);
    // Running time and rating are derived from the id so each movie has distinct numbers: id 1
    // gets 91 minutes and rating 71000, id 3 gets 93. The quick-find and display-text tests below
    // rely on these values.
    r.RUNNING_TIME = 90 + id;
    r.RATING = 70000 + id * 1000;
    return r;
}

// Five movies in list order 1 to 5, with titles and formats in mixed letter case so that
// case-blind sorting and matching are visible. Zulu has year 0, meaning no year, and Brazil has an
// empty source.
std::vector<TMovieRec> sample()
{
    return { rec(1, "metropolis", 1927, "Archive", "DVD"), rec(2, "Charade", 1963, "library", "blu-ray"),
             rec(3, "Zulu", 0, "Archive", "dvd"), rec(4, "alien", 1979, "TV", "VHS"),
             rec(5, "Brazil", 1985, "", "DVD") };
}

// Every test gets a new model loaded with the sample, so rows start in the order 1, 2, 3, 4, 5
// with nothing sorted, hidden or checked.
class ListModel : public ::testing::Test
{
protected:
    void SetUp() override { model.setRecords(sample()); }

    // Collects only the visible rows, in view order, so rows hidden by quick find are absent from
    // the result.
    std::vector<qint64> ids() const
    {
        std::vector<qint64> v;
        for (int r = 0; r < model.visibleCount(); ++r)
            v.push_back(model.idAt(r));
        return v;
    }

    MovieListModel model;
};

// With Fatal reporting, the tester aborts as soon as any call below emits inconsistent row signals
// or indexes. Running every mutating call once under it covers sort, find, checks, insert, remove,
// show and clear.
TEST_F(ListModel, PassesTheModelTester)
{
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.sort(4, Qt::DescendingOrder);
    model.quickFind(QStringLiteral("a"), QuickFindMode::Text, catalog::fOriginal_Title);
    model.setAllChecked(true);
    model.setData(model.index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
    model.appendRecord(rec(9, "Amadeus", 1984));
    model.removeIds({ 2 });
    model.showAll();
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(ListModel, HasTheTwentyNineColumns)
{
    // Column 0 is the check column. A field with no list column, such as comments, maps to -1.
    EXPECT_EQ(model.columnCount(), 29);
    EXPECT_EQ(model.headerData(4, Qt::Horizontal).toString().toStdString(), "Original Title");
    EXPECT_EQ(model.headerData(28, Qt::Horizontal).toString().toStdString(), "Tag");
    EXPECT_EQ(listColumnOfField(catalog::fYear), 6);
    EXPECT_EQ(listColumnOfField(catalog::fComments), -1);
}

TEST_F(ListModel, SortsTextWithoutRegardToCase)
{
    // Folded ascending order is alien, Brazil, Charade, metropolis, Zulu, which gives ids 4, 5, 2,
    // 1, 3. A plain code-unit compare would put every capitalised title before the lower-case
    // ones.
    model.sort(4, Qt::AscendingOrder);
    EXPECT_EQ(ids(), (std::vector<qint64> { 4, 5, 2, 1, 3 }));
    model.sort(4, Qt::DescendingOrder);
    EXPECT_EQ(ids(), (std::vector<qint64> { 3, 1, 2, 5, 4 }));
}

TEST(ListModelSort, LongTiesAndLettersBeyondLatin)
{
    MovieListModel model;
    // The titles pair a case-only difference that runs past "The Last " with texts outside ASCII.
    // Two of them differ only in their last letter.
    std::vector<TMovieRec> recs { rec(1, "The Last Zebra", 0), rec(2, "the last apple", 0),
                                  rec(3, "\xc3\x84rger", 0), rec(4, "\xd0\xad\xd1\x82\xd0\xbe", 0),
                                  rec(5, "\xd0\xad\xd1\x82\xd0\xb0", 0) };
    // Both casts share this long start and differ only in the last name after it, so the compare
    // must go past the start to tell them apart.
    const QString common = QStringLiteral("Someone With A Very Long Stage Name Indeed (Role) , ");
    recs[0].CAST = QString(common + QStringLiteral("Zed"));
    recs[1].CAST = QString(common + QStringLiteral("amy"));
    recs[2].CAST = QStringLiteral("\u00e9mile");
    model.setRecords(recs);
    model.sort(4, Qt::AscendingOrder);
    std::vector<qint64> order;
    for (int r = 0; r < model.visibleCount(); ++r)
        order.push_back(model.idAt(r));
    EXPECT_EQ(order, (std::vector<qint64> { 3, 2, 1, 5, 4 })); // "Ärger" beside the a's
    model.sort(11, Qt::AscendingOrder); // empty casts first, then by the text after the long common start
    // The cast sort is stable against the current title order 3, 2, 1, 5, 4. The empty casts of 5
    // and then 4 come first. Next is "émile", which folds to e and so precedes the S of the shared
    // start. Then "amy" comes before "Zed".
    order.clear();
    for (int r = 0; r < model.visibleCount(); ++r)
        order.push_back(model.idAt(r));
    EXPECT_EQ(
        order,
        (std::vector<qint64> { 5, 4, 3, 2, 1 })); // equal keys keep the list order; "émile" with the e's
}

TEST_F(ListModel, SortAgainAfterChangesUsesTheNewTexts)
{
    model.sort(4, Qt::AscendingOrder);
    EXPECT_EQ(ids(), (std::vector<qint64> { 4, 5, 2, 1, 3 }));
    // updateRecord replaces the record with the same ARCHIVEID, here id 3, so the next sort must
    // use the new title rather than a key kept from before.
    model.updateRecord(rec(3, "Aardvark", 1990)); // was Zulu
    model.sort(4, Qt::DescendingOrder);
    // Descending by the new titles gives metropolis, Charade, Brazil, alien, Aardvark, which is
    // ids 1, 2, 5, 4, 3.
    EXPECT_EQ(ids(), (std::vector<qint64> { 1, 2, 5, 4, 3 }));
    model.appendRecord(rec(6, "ZZ Top", 2000));
    model.removeIds({ 1 });
    model.sort(4, Qt::AscendingOrder);
    // After adding ZZ Top and removing metropolis, the ascending order is Aardvark, alien, Brazil,
    // Charade, ZZ Top.
    EXPECT_EQ(ids(), (std::vector<qint64> { 3, 4, 5, 2, 6 }));
    // A full reload replaces every record, so the following sort sees only the two new titles: b
    // before a when descending.
    model.setRecords({ rec(7, "b", 1), rec(8, "a", 1) });
    model.sort(4, Qt::DescendingOrder);
    EXPECT_EQ(ids(), (std::vector<qint64> { 7, 8 }));
}

TEST_F(ListModel, SortsYearByValueWithNoYearFirst)
{
    // Years compare as numbers. Year 0 of Zulu comes first, then 1927, 1963, 1979 and 1985.
    model.sort(6, Qt::AscendingOrder);
    EXPECT_EQ(ids(), (std::vector<qint64> { 3, 1, 2, 4, 5 }));
}

TEST_F(ListModel, SortsBySourceText)
{
    // Source texts in folded order: the empty source (5), Archive (1 and 3, which are tied and
    // keep their list order), library (2), TV (4).
    model.sort(27, Qt::AscendingOrder);
    EXPECT_EQ(ids(), (std::vector<qint64> { 5, 1, 3, 2, 4 }));
}

TEST_F(ListModel, CheckColumnIsNotSortableAndUnsortedKeepsOrder)
{
    model.sort(6, Qt::DescendingOrder);
    const auto before = ids();
    // Column 0 holds only check marks, so sorting by it leaves the current year order untouched.
    model.sort(0, Qt::AscendingOrder);
    EXPECT_EQ(ids(), before);
    // Sort column -1 marks the list as unsorted without reordering it. From then on a new row is
    // appended at the end rather than placed by title.
    model.setSortState(-1, Qt::AscendingOrder);
    model.appendRecord(rec(7, "AAA", 2000));
    EXPECT_EQ(ids().back(), 7); // unsorted: a new row goes last
}

TEST_F(ListModel, NewRowGoesToItsSortedPlace)
{
    model.sort(4, Qt::AscendingOrder);
    // The return value is the view row of the new movie. Casablanca falls between Brazil (row 1)
    // and Charade, so it lands at row 2.
    const int row = model.appendRecord(rec(7, "Casablanca", 1942));
    EXPECT_EQ(row, 2);
    EXPECT_EQ(ids(), (std::vector<qint64> { 4, 5, 7, 2, 1, 3 }));
}

// A sorted list takes new, changed and removed movies at their places
// without sorting it all again: the rows stay in order (texts folded, memo
// texts, numbers, both directions), with rows hidden by quick find among
// them, and a later sort by the same column (kept keys) agrees.
TEST(ListModelChanges, SortedListStaysSortedThroughAddChangeAndRemove)
{
    // Duplicate titles up to case, an empty title and an accented one create many ties and folded
    // equalities among the rows.
    const char *titles[] = { "alpha", "Alpha", "beta", "Émile", "zeta", "Zeta", "", "mu", "MU", "nu" };
    auto make = [&](int id, int variant) {
        // The year cycles through 13 values: for variant 3 it is 1950 + 21 % 13 = 1958. The cast
        // takes one of five actor letters, and the rating takes one of four steps of 5000.
        TMovieRec r = rec(id, titles[variant % 10], 1950 + (variant * 7) % 13);
        r.CAST = catalog::TMemoText(QStringLiteral("Actor %1 (Role)").arg(QChar(u'a' + variant % 5)));
        r.RATING = 60000 + (variant % 4) * 5000;
        return r;
    };
    // Checks only adjacent visible rows, so hidden rows are not checked here. The default branch
    // compares RATING for column 17. A pair breaks the order when c > 0 in ascending order, or
    // when c < 0 in descending order.
    auto inOrder = [](const MovieListModel &m, int column, Qt::SortOrder order) {
        for (int r = 0; r + 1 < m.visibleCount(); ++r) {
            const TMovieRec &a = *m.recordAt(r), &b = *m.recordAt(r + 1);
            int c = 0;
            switch (column) {
            case 4:
                c = MovieListSort::compareFolded(a.ORIGINAL_TITLE, b.ORIGINAL_TITLE);
                break;
            case 11:
                c = MovieListSort::compareFolded(a.CAST.utf8(), b.CAST.utf8());
                break;
            case 6:
                c = a.YEAR - b.YEAR;
                break;
            default:
                c = a.RATING < b.RATING ? -1 : (b.RATING < a.RATING ? 1 : 0);
                break;
            }
            if (order == Qt::AscendingOrder ? c > 0 : c < 0)
                return false;
        }
        return true;
    };
    // Title and cast are texts (cast is a memo held as UTF-8), while year and rating are numbers.
    // Each is run in both directions.
    for (int column : { 4, 11, 6, 17 }) {
        for (Qt::SortOrder order : { Qt::AscendingOrder, Qt::DescendingOrder }) {
            SCOPED_TRACE(testing::Message() << "column " << column << " order " << int(order));
            MovieListModel model;
            QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
            std::vector<TMovieRec> records;
            // Ids 1 to 30 use variants 3, 6, …, 90. The variant taken modulo 10, 5, 13 and 4 gives
            // repeated titles, casts, years and ratings.
            for (int id = 1; id <= 30; ++id)
                records.push_back(make(id, id * 3));
            model.setRecords(records);
            model.sort(column, order);
            int nextId = 100;
            // Steps cycle through four operations: append one movie, change one visible movie,
            // remove one, and remove the first and last visible rows.
            for (int step = 0; step < 40; ++step) {
                // From step 20 on, titles without an "a" are hidden, so later changes also land
                // among hidden rows.
                if (step == 20) // some rows hidden from here on
                    model.quickFind(QStringLiteral("a"), QuickFindMode::Text, catalog::fOriginal_Title);
                // totalCount includes hidden rows, so it is used to bound how much a single step
                // may change the list.
                const int count = model.totalCount();
                switch (step % 4) {
                case 0:
                    model.appendRecord(make(nextId, nextId));
                    ++nextId;
                    break;
                case 1:
                    if (model.visibleCount() > 0)
                        model.updateRecord(make(int(model.idAt((step * 5) % model.visibleCount())), step));
                    break;
                case 2:
                    if (model.visibleCount() > 1)
                        model.removeIds({ model.idAt(step % model.visibleCount()) });
                    break;
                default:
                    if (model.visibleCount() > 3)
                        model.removeIds({ model.idAt(0), model.idAt(model.visibleCount() - 1) });
                    break;
                }
                ASSERT_TRUE(inOrder(model, column, order)) << "step " << step;
                // One step adds or removes at most two movies, so any larger change in the total
                // means rows were lost or duplicated.
                ASSERT_LE(std::abs(model.totalCount() - count), 2);
            }
            // Sorting the other way and back must give the same order that the incremental changes
            // kept.
            model.sort(column, order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
            model.sort(column, order);
            EXPECT_TRUE(inOrder(model, column, order));
            // Once hidden rows are shown, they must sit in order too. This proves they were placed
            // correctly while hidden.
            model.showAll();
            EXPECT_TRUE(inOrder(model, column, order));
        }
    }
}

// An unsorted list: a new movie goes last, a removed one leaves the others
// in their order, with one row inserted or removed (the view keeps its place).
TEST(ListModelChanges, SingleChangesInsertAndRemoveOneRow)
{
    MovieListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRecords(sample());
    // The spies start after setRecords, so the reset from that load is not counted. The append and
    // remove that follow must each emit one row signal and no reset.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    // Unsorted, so the new movie goes to the end: row 5 after the five sample rows.
    EXPECT_EQ(model.appendRecord(rec(9, "Amadeus", 1984)), 5);
    model.removeIds({ 2 });
    EXPECT_EQ(resets.size(), 0);
    EXPECT_EQ(inserted.size(), 1);
    ASSERT_EQ(removed.size(), 1);
    // rowsRemoved carries (parent, first, last). Movie 2 was in row 1, and the rows after it keep
    // their relative order.
    EXPECT_EQ(removed.first().at(1).toInt(), 1);
    std::vector<qint64> order;
    for (int r = 0; r < model.visibleCount(); ++r)
        order.push_back(model.idAt(r));
    EXPECT_EQ(order, (std::vector<qint64> { 1, 3, 4, 5, 9 }));
}

TEST_F(ListModel, QuickFindHidesAndShowsRows)
{
    // Matching ignores letter case. Among the titles only Charade contains "ar".
    model.quickFind(QStringLiteral("AR"), QuickFindMode::Text, catalog::fOriginal_Title);
    EXPECT_EQ(ids(), (std::vector<qint64> { 2 }));
    // Hidden rows still count in totalCount, while visibleCount drops to 1.
    EXPECT_EQ(model.totalCount(), 5);
    // A new quick find replaces the previous one rather than narrowing it. Only movies 1 and 3
    // have the source Archive.
    model.quickFind(QStringLiteral("arch"), QuickFindMode::Text, catalog::fSource);
    EXPECT_EQ(ids(), (std::vector<qint64> { 1, 3 }));
    // Numbers are matched as their text: running time 90 + 3 = 93 belongs to movie 3 alone.
    model.quickFind(QStringLiteral("93"), QuickFindMode::Text, catalog::fRunning_Time);
    EXPECT_EQ(ids(), (std::vector<qint64> { 3 }));
    model.quickFind(QStringLiteral("19"), QuickFindMode::Text, catalog::fYear); // no text for this field
    EXPECT_TRUE(ids().empty());
    // An empty search text shows every row again.
    model.quickFind(QString(), QuickFindMode::Text, catalog::fOriginal_Title);
    EXPECT_EQ(ids().size(), 5u);
}

TEST_F(ListModel, QuickFindByIdsAndHideAll)
{
    // In Ids mode the text is not used. Matching movies stay in list order, so the result is 2
    // then 4, and the unknown id 99 is ignored.
    model.quickFind(QStringLiteral("x"), QuickFindMode::Ids, 0, { 4, 2, 99 });
    EXPECT_EQ(ids(), (std::vector<qint64> { 2, 4 }));
    // Mode None hides every row whatever the text.
    model.quickFind(QStringLiteral("x"), QuickFindMode::None, 0);
    EXPECT_EQ(model.visibleCount(), 0);
}

TEST_F(ListModel, HiddenRowsStayHiddenAcrossSorting)
{
    // Titles containing "r" are metropolis, Charade and Brazil.
    model.quickFind(QStringLiteral("r"), QuickFindMode::Text, catalog::fOriginal_Title);
    model.sort(6, Qt::DescendingOrder);
    // Sorting reorders only the visible three, by year descending: Brazil 1985, Charade 1963,
    // metropolis 1927.
    EXPECT_EQ(ids(), (std::vector<qint64> { 5, 2, 1 }));
}

TEST_F(ListModel, CheckMarksBelongToMoviesAndMakeRowsBold)
{
    // The font value is only handed back through FontRole for checked rows, so a marker string is
    // enough to see which rows get it.
    model.setCheckedFont(QStringLiteral("bold-marker"));
    QSignalSpy changed(&model, &MovieListModel::checksChanged);
    // Row 1 is Charade, id 2. The mark is stored for the movie, not for the view row.
    EXPECT_TRUE(model.setData(model.index(1, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(model.data(model.index(1, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(model.data(model.index(1, 5), Qt::FontRole).toString().toStdString(), "bold-marker");
    // Unchecked rows return no font value at all, leaving the view's default.
    EXPECT_FALSE(model.data(model.index(0, 5), Qt::FontRole).isValid());
    model.sort(4, Qt::AscendingOrder); // Charade moves, its mark goes with it
    EXPECT_EQ(model.checkedIds(), QList<qint64> { 2 });
    EXPECT_TRUE(model.isCheckedRow(model.viewRowOfId(2)));
    model.setAllChecked(true);
    EXPECT_EQ(model.checkedCount(), 5);
    model.setAllChecked(false);
    EXPECT_EQ(model.checkedCount(), 0);
    model.setCheckedIds({ 1, 3 });
    EXPECT_EQ(model.checkedIds(), (QList<qint64> { 1, 3 }));
    EXPECT_TRUE(model.setCheckedId(4, true));
    // An id that is not in the list is refused and reports false.
    EXPECT_FALSE(model.setCheckedId(42, true));
    // The setData call, both setAllChecked calls, setCheckedIds and setCheckedId(4) each changed
    // marks.
    EXPECT_GE(changed.count(), 5);
    model.setRecords(sample()); // a reload clears them
    EXPECT_EQ(model.checkedCount(), 0);
}

TEST_F(ListModel, OnlyTheCheckColumnIsCheckable)
{
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model.flags(model.index(0, 4)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model.setData(model.index(0, 4), Qt::Checked, Qt::CheckStateRole));
}

TEST_F(ListModel, RowsForIdCollection)
{
    model.sort(4, Qt::AscendingOrder);
    // After the ascending sort the list order is 4, 5, 2, 1, 3. Only Zulu (3) matches "zu", so
    // view row 0 is movie 3.
    model.quickFind(QStringLiteral("zu"), QuickFindMode::Text, catalog::fOriginal_Title);
    model.setSelectedViewRow(0);
    model.setCheckedId(5, true);
    const catalog::MovieListRows &rows = model.listRows();
    // listRows covers every movie in list order, hidden ones included, so it has 5 rows and starts
    // with movie 4.
    ASSERT_EQ(rows.rowCount(), 5);
    EXPECT_EQ(rows.rowMovieId(0), 4); // list order, hidden rows included
    // Summing ids instead of counting shows which row is selected (3, the one at view row 0) and
    // which is checked (5, hidden by the quick find).
    int visible = 0, selected = 0, checked = 0;
    for (int r = 0; r < rows.rowCount(); ++r) {
        visible += rows.rowVisible(r);
        selected += rows.rowSelected(r) ? int(rows.rowMovieId(r)) : 0;
        checked += rows.rowChecked(r) ? int(rows.rowMovieId(r)) : 0;
    }
    EXPECT_EQ(visible, 1);
    EXPECT_EQ(selected, 3);
    EXPECT_EQ(checked, 5);
}

TEST_F(ListModel, DisplayTexts)
{
    // The locale decides number formatting: years are shown without grouping, and rating 71000 of
    // movie 1 shows as "7,1" with the German decimal comma.
    model.setLocale(QLocale(QLocale::German));
    const int row = model.viewRowOfId(1);
    EXPECT_EQ(model.data(model.index(row, 6)).toString().toStdString(), "1927");
    EXPECT_EQ(model.data(model.index(row, 17)).toString().toStdString(), "7,1");
    EXPECT_EQ(model.data(model.index(row, 12)).toString().toStdString(), "91");
    // The check column has no display text. Its MovieIdRole still gives the movie id, so views can
    // map a row to its movie.
    EXPECT_FALSE(model.data(model.index(row, 0)).isValid());
    EXPECT_EQ(model.data(model.index(row, 0), MovieListModel::MovieIdRole).toLongLong(), 1);
}

TEST_F(ListModel, RemovingMoviesKeepsTheRest)
{
    model.setCheckedIds({ 4 });
    // Removing hidden-order neighbours leaves 2, 4, 5 in their old order, and the check on 4
    // survives because marks belong to ids.
    model.removeIds({ 1, 3 });
    EXPECT_EQ(ids(), (std::vector<qint64> { 2, 4, 5 }));
    EXPECT_EQ(model.checkedIds(), QList<qint64> { 4 });
}

// One lookup case: the list entry text (name, tab, icon number), the value looked up, and the icon
// expected, where -1 means none.
struct IconCase
{
    const char *entry;
    const char *value;
    int icon;
};

class IconLookup : public ::testing::TestWithParam<IconCase>
{
};

TEST_P(IconLookup, EntryGivesIcon)
{
    const MediaIconLookup lookup(QStringList { QString::fromUtf8(GetParam().entry) });
    EXPECT_EQ(lookup.iconFor(QString::fromUtf8(GetParam().value)), GetParam().icon);
}

// Names match without regard to case. An entry without a tab, with a non-numeric or empty number,
// a value not in the list, or an empty value all give -1. A space after the tab is accepted, as
// the last case shows.
INSTANTIATE_TEST_SUITE_P(Table, IconLookup,
                         ::testing::Values(IconCase { "DVD\t3", "dvd", 3 }, IconCase { "DVD\t3", "DVD", 3 },
                                           IconCase { "DVD", "DVD", -1 }, IconCase { "DVD\tx", "DVD", -1 },
                                           IconCase { "DVD\t", "DVD", -1 }, IconCase { "DVD\t3", "VHS", -1 },
                                           IconCase { "DVD\t3", "", -1 },
                                           IconCase { "Blu-ray\t 12", "BLU-RAY", 12 }));

TEST_F(ListModel, IconsFollowTheChosenList)
{
    const MediaIconLookup lookup(QStringList { QStringLiteral("DVD\t3"), QStringLiteral("Blu-ray\t7") });
    // With both flags true, icons come from MEDIA_FORMAT: "dvd" gives 3 and "blu-ray" gives 7
    // through case-blind matching, while VHS has no entry and gets -1.
    model.setIconSource(lookup, true, true);
    EXPECT_EQ(model.recordAt(model.viewRowOfId(3))->IconIndex, 3);
    EXPECT_EQ(model.recordAt(model.viewRowOfId(2))->IconIndex, 7);
    EXPECT_EQ(model.recordAt(model.viewRowOfId(4))->IconIndex, -1);
    model.setIconSource(lookup, false, true); // by MEDIA, which none of them has
    EXPECT_EQ(model.recordAt(model.viewRowOfId(3))->IconIndex, -1);
    // With the second flag false, the test expects every IconIndex to be -1, even for a format
    // that is in the list.
    model.setIconSource(lookup, true, false);
    EXPECT_EQ(model.recordAt(model.viewRowOfId(3))->IconIndex, -1);
}

TEST(ListColors, SettingsColours)
{
    // The lowest byte of the setting becomes red and the highest becomes blue, so 0xF0E0D0 gives
    // red 0xD0, green 0xE0, blue 0xF0.
    EXPECT_EQ(colorFromSetting(0xF0E0D0), QColor(0xD0, 0xE0, 0xF0));
    EXPECT_EQ(colorFromSetting(0xFFFFFF), QColor(Qt::white));
    // A negative setting must still give a valid colour.
    EXPECT_TRUE(colorFromSetting(-16777208).isValid());
}

} // namespace

// Loading in the background: the rows come at once with their ids, a row's
// record is read when shown, and the rest arrive while the list is in use.
#include "catalog/CatalogGenerator.h"
#include "catalog/SqliteDb.h"
#include "support/TestSupport.h"

namespace {

class BackgroundLoad : public ::testing::Test
{
protected:
    // One catalog of 300 movies is generated once for the whole suite. The directory pointer lives
    // until TearDownTestSuite deletes it, after the last test.
    static void SetUpTestSuite()
    {
        dir = new testsupport::TempDir;
        catalog::generateCatalogFile(dir->file(QStringLiteral("bg.ovk")), 300, 3);
    }
    static void TearDownTestSuite() { delete dir; }

    void SetUp() override
    {
        // Each test opens its own connection to the shared file. `plain`, loaded synchronously, is
        // the reference that every background load is compared against.
        db.open(dir->file(QStringLiteral("bg.ovk")));
        plain.setRecords(catalog::LoadMovieRecs(db));
    }

    // Reads the display text of every column except the check column for rows [fromRow, toRow).
    // Asking for data is what makes a loading model read a row's record when it is shown.
    static std::vector<QString> texts(MovieListModel &m, int fromRow, int toRow)
    {
        std::vector<QString> out;
        for (int r = fromRow; r < toRow; ++r)
            for (int c = 1; c < kListColumnCount; ++c)
                out.push_back(m.data(m.index(r, c)).toString());
        return out;
    }

    static std::vector<qint64> idsOf(const MovieListModel &m)
    {
        std::vector<qint64> v;
        for (int r = 0; r < m.visibleCount(); ++r)
            v.push_back(m.idAt(r));
        return v;
    }

    static testsupport::TempDir *dir;
    catalog::SqlConnection db;
    MovieListModel plain;
};

testsupport::TempDir *BackgroundLoad::dir = nullptr;

TEST_F(BackgroundLoad, GivesTheSameRowsAsThePlainLoad)
{
    MovieListModel loading;
    QAbstractItemModelTester tester(&loading, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // With 0 as the second argument the 300 movies load in the background, as isLoading confirms.
    // The ids are there at once, so rowCount and the id order already match the plain load.
    loading.loadRecords(db, 0);
    ASSERT_TRUE(loading.isLoading());
    ASSERT_EQ(loading.rowCount(), 300);
    EXPECT_EQ(idsOf(loading), idsOf(plain));
    // Rows shown before the background read ends, here and there in the list.
    EXPECT_EQ(texts(loading, 130, 140), texts(plain, 130, 140));
    EXPECT_EQ(texts(loading, 0, 5), texts(plain, 0, 5));
    // Blocks until the background read has delivered every record, after which the whole list must
    // match.
    loading.waitForRecords();
    EXPECT_FALSE(loading.isLoading());
    EXPECT_EQ(texts(loading, 0, 300), texts(plain, 0, 300));
}

TEST_F(BackgroundLoad, TellsWhenTheLastRecordsAreIn)
{
    MovieListModel loading;
    QSignalSpy loaded(&loading, &MovieListModel::recordsLoaded);
    loading.loadRecords(db, 0);
    // QSignalSpy::wait runs the event loop for up to 10 seconds until recordsLoaded arrives, so
    // the finish is signalled without calling waitForRecords.
    ASSERT_TRUE(loaded.wait(10000));
    EXPECT_FALSE(loading.isLoading());
    EXPECT_EQ(texts(loading, 290, 300), texts(plain, 290, 300));
}

TEST_F(BackgroundLoad, SortAndQuickFindWaitForEveryRecord)
{
    // Title, year and running time (column 12) in the given directions.
    const struct
    {
        int column;
        Qt::SortOrder order;
    } sorts[] = { { 4, Qt::AscendingOrder }, { 6, Qt::DescendingOrder }, { 12, Qt::AscendingOrder } };
    for (const auto &s : sorts) {
        MovieListModel loading;
        loading.loadRecords(db, 0);
        // Sorting while loading must wait for every record. The resulting order, ties included,
        // must equal a sort of the fully loaded list.
        loading.sort(s.column, s.order);
        MovieListModel fresh; // ties keep the load order
        fresh.setRecords(catalog::LoadMovieRecs(db));
        fresh.sort(s.column, s.order);
        EXPECT_EQ(idsOf(loading), idsOf(fresh)) << s.column;
    }
    MovieListModel loading;
    loading.loadRecords(db, 0);
    // The cast is only known once records are read, so the search must cover every movie, not just
    // those already read.
    loading.quickFind(QStringLiteral("an"), QuickFindMode::Text, catalog::fCast);
    plain.quickFind(QStringLiteral("an"), QuickFindMode::Text, catalog::fCast);
    EXPECT_GT(plain.visibleCount(), 0);
    EXPECT_EQ(idsOf(loading), idsOf(plain));
}

TEST_F(BackgroundLoad, ChangesWhileLoadingAreKept)
{
    MovieListModel loading;
    loading.loadRecords(db, 0);
    // The check mark is set by id while records are still arriving.
    loading.setCheckedId(loading.idAt(7), true);
    TMovieRec changed = *plain.recordAt(3);
    changed.ORIGINAL_TITLE = QStringLiteral("Changed meanwhile");
    loading.updateRecord(changed);
    // The update has finished the load, so isLoading is false right after it. The change is kept
    // and not overwritten by the record read in the background.
    EXPECT_FALSE(loading.isLoading());
    EXPECT_EQ(loading.cellText(3, 4).toStdString(), "Changed meanwhile");
    EXPECT_EQ(loading.checkedIds(), QList<qint64> { plain.idAt(7) });
    // Row 3 holds the changed title. Every later row must match the plain load.
    EXPECT_EQ(texts(loading, 4, 300), texts(plain, 4, 300));
}

TEST_F(BackgroundLoad, IdsServeWhileLoading)
{
    // Checks, id filters and the id collection need no records: they do not
    // wait for the rest.
    MovieListModel loading;
    loading.loadRecords(db, 0);
    const QSet<qint64> ids { plain.idAt(2), plain.idAt(150), plain.idAt(299) };
    loading.setCheckedIds(ids);
    ASSERT_TRUE(loading.setCheckedId(plain.idAt(40), true));
    EXPECT_FALSE(loading.setCheckedId(-5, true));
    EXPECT_EQ(loading.checkedIds(),
              (QList<qint64> { plain.idAt(2), plain.idAt(40), plain.idAt(150), plain.idAt(299) }));
    // While loading, rows are in the same id order as the plain load, so movie 150 sits at row
    // 150.
    EXPECT_EQ(loading.viewRowOfId(plain.idAt(150)), 150);
    EXPECT_EQ(loading.listRows().rowMovieId(299), plain.idAt(299));
    loading.quickFind(QStringLiteral("x"), QuickFindMode::Ids, 0, ids);
    EXPECT_EQ(loading.visibleCount(), 3);
    // Of the three filtered ids in list order, the one at plain row 150 is the second visible row.
    EXPECT_EQ(loading.viewRowOfId(plain.idAt(150)), 1);
    // Neither the checks, the id filter nor the id collection forced the rest of the records to be
    // read.
    EXPECT_TRUE(loading.isLoading());
    // A row read while loading and the rows arriving later agree.
    EXPECT_EQ(loading.cellText(1, 4), plain.cellText(150, 4));
    loading.showAll();
    loading.waitForRecords();
    EXPECT_EQ(texts(loading, 0, 300), texts(plain, 0, 300));
    EXPECT_EQ(loading.checkedCount(), 4);
}

TEST(BackgroundLoadChunks, ManyMoviesWithGapsInTheirIds)
{
    // More movies than one background read takes at once, some deleted, so
    // the reads meet missing ids and chunk ends.
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("gaps.ovk"));
    // 2600 movies are generated, and then the ids with ARCHIVEID % 7 == 3 and those from 1001 to
    // 1099 are deleted, which leaves gaps that the background reads must step over.
    catalog::generateCatalogFile(path, 2600, 5);
    catalog::SqlConnection db;
    db.open(path);
    db.executeNative(QStringLiteral(
        "DELETE FROM ARCHIVE WHERE ARCHIVEID % 7 = 3 OR (ARCHIVEID > 1000 AND ARCHIVEID < 1100)"));
    MovieListModel plain;
    plain.setRecords(catalog::LoadMovieRecs(db));
    // Enough rows must remain for the reads to span many chunks.
    ASSERT_GT(plain.rowCount(), 2000);
    MovieListModel loading;
    loading.loadRecords(db, 0);
    ASSERT_TRUE(loading.isLoading());
    const int last = plain.rowCount() - 1;
    // The last row is read on demand before the load ends, so it comes from a chunk far past the
    // first one.
    EXPECT_EQ(loading.cellText(last, 4), plain.cellText(last, 4));
    loading.waitForRecords();
    ASSERT_EQ(loading.rowCount(), plain.rowCount());
    // Title, year, cast and rating are compared on every row once the load is done.
    for (int r = 0; r < plain.rowCount(); ++r)
        for (int c : { 4, 7, 11, 17 })
            ASSERT_EQ(loading.cellText(r, c), plain.cellText(r, c)) << "row " << r << " column " << c;
}

TEST_F(BackgroundLoad, ClosingOrReloadingWhileLoadingIsSafe)
{
    {
        auto loading = std::make_unique<MovieListModel>();
        loading->loadRecords(db, 0);
        loading.reset(); // the window closes with the read under way
    }
    MovieListModel loading;
    loading.loadRecords(db, 0);
    // clear ends the load under way and empties the list.
    loading.clear();
    EXPECT_FALSE(loading.isLoading());
    EXPECT_EQ(loading.rowCount(), 0);
    loading.loadRecords(db, 0);
    loading.loadRecords(db, 0); // reopened before the first read ended
    // Queued notices from the two loads are delivered here. Only the second load may fill the
    // list.
    QCoreApplication::processEvents();
    loading.waitForRecords();
    EXPECT_EQ(texts(loading, 0, 300), texts(plain, 0, 300));
    QCoreApplication::processEvents(); // a late notice of the first load changes nothing
    EXPECT_EQ(loading.rowCount(), 300);
}

TEST_F(BackgroundLoad, SortedTextsFollowTheirFoldedOrder)
{
    // Title, cast and source are checked in both directions. Every adjacent pair of the plain list
    // must be ordered by sortUnits, the folded reference.
    for (int column : { 4, 11, 27 }) {
        for (Qt::SortOrder order : { Qt::AscendingOrder, Qt::DescendingOrder }) {
            plain.sort(column, order);
            for (int r = 1; r < plain.rowCount(); ++r) {
                const QString a = sortUnits(plain.cellText(r - 1, column));
                const QString b = sortUnits(plain.cellText(r, column));
                ASSERT_TRUE(order == Qt::AscendingOrder ? a <= b : b <= a) << column << " row " << r;
            }
        }
    }
}

TEST_F(BackgroundLoad, SmallListsLoadAtOnce)
{
    MovieListModel small;
    // Without the second argument the default threshold applies, and 300 movies are read at once.
    small.loadRecords(db); // fewer movies than the background threshold
    EXPECT_FALSE(small.isLoading());
    EXPECT_EQ(idsOf(small), idsOf(plain));
    MovieListModel sorted;
    // A sort state set before the load is applied as the records come in, so the cast order must
    // match a later sort of the plain list.
    sorted.setSortState(11, Qt::DescendingOrder);
    sorted.loadRecords(db);
    EXPECT_FALSE(sorted.isLoading());
    plain.sort(11, Qt::DescendingOrder);
    EXPECT_EQ(idsOf(sorted), idsOf(plain));
    EXPECT_EQ(sorted.cellText(0, 11), plain.cellText(0, 11));
}

// A saved sort column at open: the rows come at once in id order, and take
// the sorted order when the last records are in; rows keep their movies.
TEST_F(BackgroundLoad, SavedSortIsAppliedWhenTheRecordsAreIn)
{
    const struct
    {
        int column;
        Qt::SortOrder order;
    } sorts[] = { { 4, Qt::AscendingOrder },
                  { 11, Qt::DescendingOrder },
                  { 6, Qt::AscendingOrder },
                  { 22, Qt::DescendingOrder } };
    for (const auto &s : sorts) {
        MovieListModel sorted;
        QAbstractItemModelTester tester(&sorted, QAbstractItemModelTester::FailureReportingMode::Fatal);
        QSignalSpy loaded(&sorted, &MovieListModel::recordsLoaded);
        // The saved sort is set before loading, but rows arrive in id order and are only reordered
        // once every record is in.
        sorted.setSortState(s.column, s.order);
        sorted.loadRecords(db, 0);
        ASSERT_TRUE(sorted.isLoading());
        EXPECT_EQ(idsOf(sorted), idsOf(plain)) << s.column; // id order while loading
        const qint64 movie = sorted.idAt(5);
        // The persistent index on row 5 must follow its movie through the reorder, so the reorder
        // has to update persistent indexes rather than reset the model.
        const QPersistentModelIndex current = sorted.index(5, 4);
        ASSERT_TRUE(loaded.wait(10000));
        EXPECT_FALSE(sorted.isLoading());
        EXPECT_EQ(sorted.sortColumn(), s.column);
        MovieListModel fresh;
        fresh.setRecords(catalog::LoadMovieRecs(db));
        fresh.sort(s.column, s.order);
        EXPECT_EQ(idsOf(sorted), idsOf(fresh)) << s.column;
        ASSERT_TRUE(current.isValid());
        // After the sort, the index row has moved but still points at the same movie and column.
        EXPECT_EQ(sorted.idAt(current.row()), movie) << s.column;
        EXPECT_EQ(current.column(), 4);
    }
}

TEST_F(BackgroundLoad, OtherSortOrFindWhileASortedListLoads)
{
    MovieListModel fresh;
    fresh.setRecords(catalog::LoadMovieRecs(db));
    {
        MovieListModel sorted;
        // A title sort is pending from the saved state when a different sort is asked for.
        sorted.setSortState(4, Qt::AscendingOrder);
        sorted.loadRecords(db, 0);
        sorted.sort(6, Qt::DescendingOrder); // before the background sort is taken
        fresh.sort(6, Qt::DescendingOrder);
        EXPECT_EQ(idsOf(sorted), idsOf(fresh));
        // The late notice must not apply the saved title sort over the year sort already done.
        QCoreApplication::processEvents(); // the late notice of the load changes nothing
        EXPECT_EQ(idsOf(sorted), idsOf(fresh));
    }
    {
        MovieListModel sorted; // the same column the other way (a header click)
        sorted.setSortState(11, Qt::AscendingOrder);
        sorted.loadRecords(db, 0);
        sorted.sort(11, Qt::DescendingOrder);
        fresh.sort(11, Qt::DescendingOrder);
        EXPECT_EQ(idsOf(sorted), idsOf(fresh));
    }
    MovieListModel sorted;
    sorted.setSortState(11, Qt::AscendingOrder);
    sorted.loadRecords(db, 0);
    // A quick find while the saved cast sort is pending must leave the visible rows in cast order,
    // like the fresh list sorted first and then filtered.
    sorted.quickFind(QStringLiteral("an"), QuickFindMode::Text, catalog::fOriginal_Title);
    fresh.sort(11, Qt::AscendingOrder);
    fresh.quickFind(QStringLiteral("an"), QuickFindMode::Text, catalog::fOriginal_Title);
    EXPECT_GT(fresh.visibleCount(), 0);
    EXPECT_EQ(idsOf(sorted), idsOf(fresh));
    // Showing all rows again must also give the sorted order of every movie.
    sorted.showAll();
    fresh.showAll();
    EXPECT_EQ(idsOf(sorted), idsOf(fresh));
}

} // namespace

// The sort keys and the folded compare behind text sorting: the same order as
// comparing the texts' sort units (sortUnits) one by one, for texts in and
// beyond the key, letters beyond Latin and beyond 16 bits, and memo texts
// held as UTF-8 (valid or not). Texts hold no lone surrogates: they are
// decoded from the catalog's UTF-8, where none can stand.
#include "mainwindow/MovieListSort.h"

#include <QRandomGenerator>

namespace {

// Maps any compare result to -1, 0 or 1, so compare functions that return distances can be checked
// against QString::compare.
int sign(int v)
{
    return (v > 0) - (v < 0);
}

// The samples mix an empty text, case pairs, '[' and '_' (which sort differently depending on
// whether letters fold to upper or lower case), texts outside ASCII and above 16 bits, long texts
// that agree far into them, and embedded NULs. The runs of 25 and 21 repeated characters reach
// well into the text before anything differs.
const QStringList &foldSamples()
{
    static const QStringList samples = {
        QString(),
        QStringLiteral("a"),
        QStringLiteral("A"),
        QStringLiteral("ab"),
        QStringLiteral("Ab "),
        QStringLiteral("abc"),
        QStringLiteral("["),
        QStringLiteral("_"),
        QStringLiteral("Zulu"),
        QStringLiteral("\u00e9mile"),
        QStringLiteral("\u00c9MILE"),
        QStringLiteral("emile"),
        QStringLiteral("f"),
        QStringLiteral("\u00df"),
        QStringLiteral("ss"),
        QStringLiteral("\u0130stanbul"),
        QStringLiteral("\u212a"),
        QStringLiteral("k"),
        QStringLiteral("\u042d\u0442\u043e"),
        QStringLiteral("\u044d\u0422\u0410"),
        QStringLiteral("\u03a3\u03bf\u03c6\u03af\u03b1\u03c2"),
        QStringLiteral("\u03c3\u03bf\u03c6\u03b9\u03b1\u03c3"),
        QStringLiteral("\ue000 private"),
        QStringLiteral("\uffef"),
        QStringLiteral("\u4e2d\u6587"),
        QString::fromUcs4(U"\U00010400 deseret"),
        QString::fromUcs4(U"\U00010428 DESERET"),
        QString::fromUcs4(U"\U0001F600 smile"),
        QStringLiteral("The Last Train From Somewhere Far Away"),
        QStringLiteral("the last train from somewhere far away"),
        QStringLiteral("The Last Train From Somewhere Far"),
        QStringLiteral("The Last Train From Somewhere Far Away, Again"),
        QStringLiteral("\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4 b"),
        QStringLiteral("\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4 A"),
        QStringLiteral("\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416"),
        QStringLiteral("ab") + QChar(0) + QStringLiteral("c"),
        QStringLiteral("ab") + QChar(0),
        QString(25, QChar(0x212A)) + QStringLiteral(" x"),
        QString(25, QLatin1Char('k')) + QStringLiteral(" y"),
        QString(21, QLatin1Char('a')) + QString::fromUcs4(U"\U00010400b"),
        QString(21, QLatin1Char('A')) + QString::fromUcs4(U"\U00010428a"),
        QStringLiteral("Anna Andersen (Bruno) , Clara Costa (Leon)"),
        QStringLiteral("Anna Andersen (Bruno) , Clara Costa (leon) , Zoe"),
    };
    return samples;
}

TEST(TextSortKeys, OrderLikeTheFoldedTexts)
{
    const QStringList &texts = foldSamples();
    for (const QString &a : texts) {
        for (const QString &b : texts) {
            // sortUnits is the reference: the sign of comparing the folded unit strings is what
            // compareFolded must return.
            const int expected = sign(sortUnits(a).compare(sortUnits(b)));
            const std::string what = QString(a + QStringLiteral(" | ") + b).toStdString();
            ASSERT_EQ(sign(MovieListSort::compareFolded(a, b)), expected) << what;
            const MovieListSort::TextKey ka = MovieListSort::textKey(a), kb = MovieListSort::textKey(b);
            if (expected < 0) {
                // Keys must never contradict the order: a text that sorts earlier cannot have a
                // larger words value.
                ASSERT_LE(ka.words, kb.words) << what;
            }
            // Equal words with both keys complete means the key saw the whole text, so the texts
            // must fold equal.
            if (ka.words == kb.words && ka.complete && kb.complete) {
                ASSERT_EQ(expected, 0) << what;
            }
            // When keys tie and both have a resume point, comparing from those points alone must
            // give the full result, for UTF-16 texts and their UTF-8 forms alike.
            if (ka.words == kb.words && ka.resume != 0 && kb.resume != 0) { // equal keys: the rest decides
                ASSERT_EQ(sign(MovieListSort::compareFoldedFrom(a, ka.resume, b, kb.resume)), expected)
                    << what;
                const MovieListSort::TextKey ua = MovieListSort::textKey(a.toUtf8()),
                                             ub = MovieListSort::textKey(b.toUtf8());
                ASSERT_EQ(
                    sign(MovieListSort::compareFoldedFrom(a.toUtf8(), ua.resume, b.toUtf8(), ub.resume)),
                    expected)
                    << what;
            }
            // The same texts as UTF-8 memo texts.
            ASSERT_EQ(sign(MovieListSort::compareFolded(a.toUtf8(), b.toUtf8())),
                      sign(sortUnits(QString::fromUtf8(a.toUtf8()))
                               .compare(sortUnits(QString::fromUtf8(b.toUtf8())))))
                << what;
        }
        // Only texts that survive a UTF-8 round trip unchanged must give the same key in both
        // encodings.
        if (QString::fromUtf8(a.toUtf8()) == a) {
            const MovieListSort::TextKey utf16 = MovieListSort::textKey(a),
                                         utf8 = MovieListSort::textKey(a.toUtf8());
            EXPECT_EQ(utf16.words, utf8.words) << a.toStdString();
            EXPECT_EQ(utf16.complete, utf8.complete) << a.toStdString();
        }
    }
}

TEST(TextSortKeys, MemoBytesThatAreNotUtf8CompareAsShown)
{
    // Byte strings that are not valid UTF-8: stray and truncated lead bytes, an overlong form, an
    // encoded surrogate, a code point past the Unicode range, a BOM before the text, and a bad
    // byte after a long start. Valid neighbours are included for comparison.
    const QByteArray bytes[] = { QByteArray("abc\xff"),
                                 QByteArray("abc\xc3"),
                                 QByteArray("ab\xc0\xafz"),
                                 QByteArray("\xed\xa0\x80x"),
                                 QByteArray("\xef\xbb\xbf"
                                            "Abc"),
                                 QByteArray("abd"),
                                 QByteArray("ABC"),
                                 QByteArray("x\xf4\x90\x80\x80"),
                                 QByteArray("long enough to pass the key \xfe") };
    for (const QByteArray &a : bytes) {
        for (const QByteArray &b : bytes) {
            const QString sa = sortUnits(QString::fromUtf8(a)), sb = sortUnits(QString::fromUtf8(b));
            // A memo must sort the way QString::fromUtf8 decodes it, so invalid bytes compare like
            // the characters they are shown as.
            EXPECT_EQ(sign(MovieListSort::compareFolded(a, b)), sign(sa.compare(sb)))
                << a.toHex().toStdString() << " " << b.toHex().toStdString();
            if (sa < sb) {
                EXPECT_LE(MovieListSort::textKey(a).words, MovieListSort::textKey(b).words);
            }
        }
    }
}

// Many records, sorted as the list sorts them, against a plain stable sort on
// folded texts; equal texts keep the list order, also on two threads.
TEST(TextSortKeys, BigListsSortLikeFoldedTexts)
{
    // A fixed seed of 11 makes the 25000 random titles and casts the same on every run.
    QRandomGenerator rng(11);
    const QStringList &parts = foldSamples();
    std::vector<TMovieRec> recs(25000);
    for (size_t i = 0; i < recs.size(); ++i) {
        recs[i].ARCHIVEID = int(i);
        recs[i].ORIGINAL_TITLE =
            parts[int(rng.bounded(parts.size()))] + parts[int(rng.bounded(parts.size()))];
        recs[i].CAST = catalog::TMemoText(parts[int(rng.bounded(parts.size()))] + QStringLiteral(" , ") +
                                          parts[int(rng.bounded(parts.size()))]);
        // Only five distinct years, so most years tie and the stable order of ties is checked as
        // well.
        recs[i].YEAR = int(rng.bounded(5));
    }
    const struct
    {
        int fieldId;
        Qt::SortOrder order;
    } cases[] = { { catalog::fOriginal_Title, Qt::AscendingOrder },
                  { catalog::fOriginal_Title, Qt::DescendingOrder },
                  { catalog::fCast, Qt::AscendingOrder },
                  { catalog::fCast, Qt::DescendingOrder },
                  { catalog::fYear, Qt::DescendingOrder } };
    MovieListSort sorter;
    for (const auto &c : cases) {
        std::vector<int> start(recs.size());
        for (size_t i = 0; i < start.size(); ++i)
            start[i] = int((i * 7919) % recs.size()); // a list order that is not the record order
        std::vector<int> list = start;
        // sortByField reorders `list` (indexes into recs) in place, by the given field and
        // direction.
        sorter.sortByField(recs, list, c.fieldId, c.order);
        auto key = [&](int i) {
            // Years are 0 to 4, single digits, so comparing them as strings matches comparing them
            // as numbers.
            return c.fieldId == catalog::fYear ? QString::number(recs[size_t(i)].YEAR)
                                               : sortUnits(catalog::MovieRecText(recs[size_t(i)], c.fieldId));
        };
        std::vector<int> expected = start;
        // std::stable_sort keeps the start order among equal keys, which is the tie order the list
        // must also keep.
        std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
            return c.order == Qt::AscendingOrder ? key(a) < key(b) : key(b) < key(a);
        });
        size_t differ = 0;
        // Finds the first position where the orders differ, so a failure prints the two keys found
        // there.
        while (differ < list.size() && list[differ] == expected[differ])
            ++differ;
        ASSERT_EQ(differ, list.size())
            << c.fieldId << " " << int(c.order) << ": " << key(list[differ]).toStdString() << " | "
            << key(expected[differ]).toStdString();
    }
}

} // namespace

// The list sorts texts as the catalog's SQL does (ORDER BY on a text column):
// letter case ignored, an accented letter beside its base letter.
TEST(TextSortKeys, AgreeWithTheCatalogsSqlOrder)
{
    // Titles mixing case, accents, an accent written as a separate combining mark, and words with
    // digits.
    const QStringList titles = { QStringLiteral("Zorro"),       QStringLiteral("The General"),
                                 QStringLiteral("\u00c9clair"), QStringLiteral("metropolis"),
                                 QStringLiteral("Am\u00e9lie"), QStringLiteral("zebra"),
                                 QStringLiteral("e\u0301tude"), QStringLiteral("Etude 2") };
    for (const QString &a : titles) {
        for (const QString &b : titles) {
            // collateText is the catalog's SQL text collation. Its sign is what the list sort has
            // to match.
            const int sql = catalog::collateText(a, b);
            // Texts with equal folded units are skipped, since the list treats them as ties while
            // the collation may still order them.
            if (sortUnits(a) != sortUnits(b)) {
                EXPECT_EQ(sign(MovieListSort::compareFolded(a, b)), sign(sql))
                    << a.toStdString() << " | " << b.toStdString();
            }
        }
    }
}
