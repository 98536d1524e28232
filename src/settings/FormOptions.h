/*
 * Declares the option sections kept under the Forms element. Each section that has plain keys gets
 * an X-macro list of entries X(kind, name, default), with kind BOOL, INT or TEXT.
 * ORVIK_SETTINGS_KEYS inside the class and ORVIK_DEFINE_KEYS in FormOptions.cpp both expand the
 * same list, so one added entry reaches both. Repeated items are exposed through TSettingsList
 * accessors built on the section's own element. Equal item names in different sections, such as
 * the several Fields lists, therefore never mix. Free-form and nested children are held by
 * unique_ptr members that exist only between DefineSection and ReleaseSection.
 */
#pragma once

#include "settings/SettingsBase.h"

// Option sections of the windows, kept under Forms. Most share the element of
// the window's placement (see TSettingsForms); the free-form children are
// written whole by the components that own them.

class TSettingsMRU : public TSettingsBase
{
public:
    // Most recent first; items BatchFile with attribute Path.
    TSettingsList Items() const { return TSettingsList(Element(), "BatchFile", "Path"); }
};

// The same three keys open the loans list below, but each window stores its own copy under its own
// element.
#define ORVIK_MAIN_OPTION_KEYS(X)                                                                            \
    X(BOOL, FilesSortOrder, true)                                                                            \
    X(INT, FilesSortColumn, -1)                                                                              \
    X(INT, QuickFindField, 4)

// Keys and three free-form children of the element named like the main window's placement.
class TSettingsMainOptions : public TSettingsBase
{
    ORVIK_SETTINGS_KEYS(ORVIK_MAIN_OPTION_KEYS)
public:
    // Created in DefineSection and null again after ReleaseSection, so a pointer to a child must
    // not be kept across a reload.
    std::unique_ptr<TSettingsCustom> Toolbars, FilesListColumns, ToolOptions;

protected:
    void DefineSection() override;
    void ReleaseSection() override;
};

// The main window's three keys plus SplitPosition, which defaults to 200. They are stored on the
// LoansFrmOption element, apart from the main window's.
#define ORVIK_LOANS_OPTION_KEYS(X)                                                                           \
    X(BOOL, FilesSortOrder, true)                                                                            \
    X(INT, FilesSortColumn, -1)                                                                              \
    X(INT, QuickFindField, 4)                                                                                \
    X(INT, SplitPosition, 200)

// Unlike the main options, this section lives on its own element, not on the loans window's
// placement element.
class TSettingsLoansFrmOptions : public TSettingsBase
{
    ORVIK_SETTINGS_KEYS(ORVIK_LOANS_OPTION_KEYS)
public:
    std::unique_ptr<TSettingsCustom> Toolbars, FilesListColumns, LWColumnLoan, LWColumnBorrower;

protected:
    void DefineSection() override;
    void ReleaseSection() override;
};

// No key list: its DefineSection only creates the two children, so the class has no
// ORVIK_SETTINGS_KEYS.
class TSettingsTaskManagerOptions : public TSettingsBase
{
public:
    std::unique_ptr<TSettingsCustom> Toolbars, LWColumns;

protected:
    void DefineSection() override;
    void ReleaseSection() override;
};

// A single BOOL key, true by default.
#define ORVIK_STATISTICS_OPTION_KEYS(X) X(BOOL, Pie, true)

class TSettingsStatisticsFrmOptions : public TSettingsBase
{
    ORVIK_SETTINGS_KEYS(ORVIK_STATISTICS_OPTION_KEYS)
public:
    // Repeated Fields children of this element, each holding its entry in attribute Name. A new
    // list object is built from the current element on each call.
    TSettingsList Fields() const { return TSettingsList(Element(), "Fields", "Name"); }
    std::unique_ptr<TSettingsCustom> Toolbars;

protected:
    void DefineSection() override;
    void ReleaseSection() override;
};

// Children only, like TSettingsTaskManagerOptions; stored on its own ImdbTop250Option element.
class TSettingsImdbTop250Options : public TSettingsBase
{
public:
    std::unique_ptr<TSettingsCustom> LWColumns;

protected:
    void DefineSection() override;
    void ReleaseSection() override;
};

// All six keys are INT. Each defaults to 0 except CdCount, which defaults to 1.
#define ORVIK_SEARCH_OPTION_KEYS(X)                                                                          \
    X(INT, Year, 0)                                                                                          \
    X(INT, RatingCase, 0)                                                                                    \
    X(INT, PRatingCase, 0)                                                                                   \
    X(INT, CdCount, 1)                                                                                       \
    X(INT, Filesize, 0)                                                                                      \
    X(INT, AdvancedFind, 0)

// Keys only, so there are no children and no ReleaseSection override.
class TSettingsSearchOptions : public TSettingsBase
{
    ORVIK_SETTINGS_KEYS(ORVIK_SEARCH_OPTION_KEYS)
protected:
    void DefineSection() override;
};

// Three TEXT keys; the two Current keys default to empty text.
#define ORVIK_MOVIEINFO_OPTION_KEYS(X)                                                                       \
    X(TEXT, CurrentFormat, "")                                                                               \
    X(TEXT, CurrentMedia, "")                                                                                \
    X(TEXT, ImdbSite, "https://www.imdb.com")

class TSettingsMovieInfoOptions : public TSettingsBase
{
    ORVIK_SETTINGS_KEYS(ORVIK_MOVIEINFO_OPTION_KEYS)
public:
    // Repeated Scripts children of this element, each with attribute Name. They are separate from
    // the free-form WebScripts child.
    TSettingsList Scripts() const { return TSettingsList(Element(), "Scripts", "Name"); }
    std::unique_ptr<TSettingsCustom> WebScripts, PlayerToolOptions;

protected:
    void DefineSection() override;
    void ReleaseSection() override;
};

// A TEXT key that defaults to empty and an INT key that defaults to 3.
#define ORVIK_SCRIPTEDITOR_OPTION_KEYS(X)                                                                    \
    X(TEXT, LangFilterExcl, "")                                                                              \
    X(INT, ListViewStyle, 3)

class TSettingsScriptEditorOptions : public TSettingsBase
{
    ORVIK_SETTINGS_KEYS(ORVIK_SCRIPTEDITOR_OPTION_KEYS)
public:
    std::unique_ptr<TSettingsCustom> Toolbars;

protected:
    void DefineSection() override;
    void ReleaseSection() override;
};

// Three BOOL keys, all false by default.
#define ORVIK_SAVEDB_OPTION_KEYS(X)                                                                          \
    X(BOOL, AddConfig, false)                                                                                \
    X(BOOL, AddPicture, false)                                                                               \
    X(BOOL, AddThumbnails, false)

// Stored on its own SaveDB element, which has no window placement beside it.
class TSettingsSaveDBOptions : public TSettingsBase
{
    ORVIK_SETTINGS_KEYS(ORVIK_SAVEDB_OPTION_KEYS)
protected:
    void DefineSection() override;
};

// A single INT key, 0 by default.
#define ORVIK_IMPORT_OPTION_KEYS(X) X(INT, CurFormat, 0)

class TSettingsImportOptions : public TSettingsBase
{
    ORVIK_SETTINGS_KEYS(ORVIK_IMPORT_OPTION_KEYS)
protected:
    void DefineSection() override;
};

// Asc and SortIndex also appear in ExportA's list. Each copy sits on its own window's element, so
// they never share values.
#define ORVIK_REPORT_OPTION_KEYS(X)                                                                          \
    X(BOOL, Asc, false)                                                                                      \
    X(INT, SortIndex, 0)                                                                                     \
    X(INT, PanelWidth, 240)

class TSettingsReportOptions : public TSettingsBase
{
    ORVIK_SETTINGS_KEYS(ORVIK_REPORT_OPTION_KEYS)
public:
    std::unique_ptr<TSettingsCustom> Toolbars;

protected:
    void DefineSection() override;
    void ReleaseSection() override;
};

// TableName defaults to the text Movies. Of the three SQL flags, only SQLCreate defaults to true.
#define ORVIK_SQL_KEYS(X)                                                                                    \
    X(TEXT, TableName, "Movies")                                                                             \
    X(BOOL, SQLUpdate, false)                                                                                \
    X(BOOL, SQLDrop, false)                                                                                  \
    X(BOOL, SQLCreate, true)

// Nested under ExportA as the SQL child, so its keys and Fields items live on that child element.
class TSettingsSQL : public TSettingsBase
{
    ORVIK_SETTINGS_KEYS(ORVIK_SQL_KEYS)
public:
    TSettingsList Fields() const { return TSettingsList(Element(), "Fields", "Name"); }

protected:
    void DefineSection() override;
};

// Five keys: two TEXT keys that default to a semicolon and a comma, then three BOOLs of which only
// ColumnTitles defaults to false.
#define ORVIK_CSV_KEYS(X)                                                                                    \
    X(TEXT, Delimiter, ";")                                                                                  \
    X(TEXT, ReplaceDelimiter, ",")                                                                           \
    X(BOOL, ColumnTitles, false)                                                                             \
    X(BOOL, QuoteValues, true)                                                                               \
    X(BOOL, ProtectFormulas, true)

// Nested under ExportA as the CSV child, with its own Fields list beside its keys.
class TSettingsCSV : public TSettingsBase
{
    ORVIK_SETTINGS_KEYS(ORVIK_CSV_KEYS)
public:
    TSettingsList Fields() const { return TSettingsList(Element(), "Fields", "Name"); }

protected:
    void DefineSection() override;
};

// No key list and no DefineSection override: only a Fields list read from the Excel child element.
class TSettingsExcel : public TSettingsBase
{
public:
    TSettingsList Fields() const { return TSettingsList(Element(), "Fields", "Name"); }
};

// Five keys; every BOOL defaults to false and every INT to 0.
#define ORVIK_EXPORTA_OPTION_KEYS(X)                                                                         \
    X(BOOL, Asc, false)                                                                                      \
    X(INT, SortIndex, 0)                                                                                     \
    X(INT, CurExportIndex, 0)                                                                                \
    X(BOOL, ExportPic, false)                                                                                \
    X(BOOL, OnlyNewPic, false)

// The largest section: keys on the ExportA element plus five nested children, three of which carry
// their own keys or lists.
class TSettingsExportAOptions : public TSettingsBase
{
    ORVIK_SETTINGS_KEYS(ORVIK_EXPORTA_OPTION_KEYS)
public:
    // MRU items are listed most recent first, so their order in the file is meaningful.
    std::unique_ptr<TSettingsMRU> MRU;
    std::unique_ptr<TSettingsFolder> CurHtmlTemp;
    std::unique_ptr<TSettingsSQL> SQL;
    std::unique_ptr<TSettingsCSV> CSV;
    std::unique_ptr<TSettingsExcel> Excel;

protected:
    void DefineSection() override;
    void ReleaseSection() override;
};

// CurrentViewStyle defaults to 3 and AutoAdvanceSec to 2; AutoRepeat is off.
#define ORVIK_THUMB_OPTION_KEYS(X)                                                                           \
    X(INT, CurrentViewStyle, 3)                                                                              \
    X(INT, AutoAdvanceSec, 2)                                                                                \
    X(BOOL, AutoRepeat, false)

// Keys and a free-form Toolbars child on the element named like the thumbnail window's placement.
class TSettingsThumbOptions : public TSettingsBase
{
    ORVIK_SETTINGS_KEYS(ORVIK_THUMB_OPTION_KEYS)
public:
    std::unique_ptr<TSettingsCustom> Toolbars;

protected:
    void DefineSection() override;
    void ReleaseSection() override;
};

// Kept in the file for compatibility; no window reads or writes it.
#define ORVIK_RANDOMFILM_OPTION_KEYS(X)                                                                      \
    X(INT, YearTag, 0)                                                                                       \
    X(INT, RatingTag, 0)                                                                                     \
    X(INT, PRatingTag, 0)                                                                                    \
    X(TEXT, Year, "")                                                                                        \
    X(TEXT, Rating, "")                                                                                      \
    X(TEXT, PRating, "")                                                                                     \
    X(INT, SearchType, 1)

// Keys plus a Genre list, and no children, so no ReleaseSection override.
class TSettingsRandomFilmOptions : public TSettingsBase
{
    ORVIK_SETTINGS_KEYS(ORVIK_RANDOMFILM_OPTION_KEYS)
public:
    // Repeated Genre children of this element, each with attribute Name.
    TSettingsList Genre() const { return TSettingsList(Element(), "Genre", "Name"); }

protected:
    void DefineSection() override;
};
