/*
 * Gives each option section of the windows its behaviour. Every section that has a key list
 * registers it first in DefineSection, then creates its free-form or nested children by element
 * name. ReleaseSection resets exactly the children DefineSection made. Sections with keys but no
 * children override only DefineSection. Sections with children but no keys skip DefineKeys.
 */
#include "settings/FormOptions.h"

// Each line pairs a class with the key-list macro its header passes to ORVIK_SETTINGS_KEYS, so
// both expansions come from one list. TSettingsTaskManagerOptions and TSettingsImdbTop250Options
// have no key list and no line here.
ORVIK_DEFINE_KEYS(TSettingsMainOptions, ORVIK_MAIN_OPTION_KEYS)
ORVIK_DEFINE_KEYS(TSettingsLoansFrmOptions, ORVIK_LOANS_OPTION_KEYS)
ORVIK_DEFINE_KEYS(TSettingsStatisticsFrmOptions, ORVIK_STATISTICS_OPTION_KEYS)
ORVIK_DEFINE_KEYS(TSettingsSearchOptions, ORVIK_SEARCH_OPTION_KEYS)
ORVIK_DEFINE_KEYS(TSettingsMovieInfoOptions, ORVIK_MOVIEINFO_OPTION_KEYS)
ORVIK_DEFINE_KEYS(TSettingsScriptEditorOptions, ORVIK_SCRIPTEDITOR_OPTION_KEYS)
ORVIK_DEFINE_KEYS(TSettingsSaveDBOptions, ORVIK_SAVEDB_OPTION_KEYS)
ORVIK_DEFINE_KEYS(TSettingsImportOptions, ORVIK_IMPORT_OPTION_KEYS)
ORVIK_DEFINE_KEYS(TSettingsReportOptions, ORVIK_REPORT_OPTION_KEYS)
ORVIK_DEFINE_KEYS(TSettingsSQL, ORVIK_SQL_KEYS)
ORVIK_DEFINE_KEYS(TSettingsCSV, ORVIK_CSV_KEYS)
ORVIK_DEFINE_KEYS(TSettingsExportAOptions, ORVIK_EXPORTA_OPTION_KEYS)
ORVIK_DEFINE_KEYS(TSettingsThumbOptions, ORVIK_THUMB_OPTION_KEYS)
ORVIK_DEFINE_KEYS(TSettingsRandomFilmOptions, ORVIK_RANDOMFILM_OPTION_KEYS)

void TSettingsMainOptions::DefineSection()
{
    // The Keys() used here is the one the ORVIK_DEFINE_KEYS line above expands for this class.
    DefineKeys(Keys());
    // These children sit under the element this section is attached to; TSettingsForms gives it
    // the same name as the main window's placement.
    Toolbars = MakeChild<TSettingsCustom>("Toolbars");
    FilesListColumns = MakeChild<TSettingsCustom>("FilesListColumns");
    ToolOptions = MakeChild<TSettingsCustom>("ToolOptions");
}

void TSettingsMainOptions::ReleaseSection()
{
    Toolbars.reset();
    FilesListColumns.reset();
    ToolOptions.reset();
}

void TSettingsLoansFrmOptions::DefineSection()
{
    DefineKeys(Keys());
    Toolbars = MakeChild<TSettingsCustom>("Toolbars");
    FilesListColumns = MakeChild<TSettingsCustom>("FilesListColumns");
    LWColumnLoan = MakeChild<TSettingsCustom>("LWColumnLoan");
    LWColumnBorrower = MakeChild<TSettingsCustom>("LWColumnBorrower");
}

void TSettingsLoansFrmOptions::ReleaseSection()
{
    Toolbars.reset();
    FilesListColumns.reset();
    LWColumnLoan.reset();
    LWColumnBorrower.reset();
}

// No DefineKeys call: this section holds only its two children.
void TSettingsTaskManagerOptions::DefineSection()
{
    Toolbars = MakeChild<TSettingsCustom>("Toolbars");
    LWColumns = MakeChild<TSettingsCustom>("LWColumns");
}

void TSettingsTaskManagerOptions::ReleaseSection()
{
    Toolbars.reset();
    LWColumns.reset();
}

void TSettingsStatisticsFrmOptions::DefineSection()
{
    DefineKeys(Keys());
    Toolbars = MakeChild<TSettingsCustom>("Toolbars");
}

void TSettingsStatisticsFrmOptions::ReleaseSection()
{
    Toolbars.reset();
}

void TSettingsImdbTop250Options::DefineSection()
{
    LWColumns = MakeChild<TSettingsCustom>("LWColumns");
}

void TSettingsImdbTop250Options::ReleaseSection()
{
    LWColumns.reset();
}

// Keys only, so nothing is created that a ReleaseSection would need to reset.
void TSettingsSearchOptions::DefineSection()
{
    DefineKeys(Keys());
}

void TSettingsMovieInfoOptions::DefineSection()
{
    DefineKeys(Keys());
    WebScripts = MakeChild<TSettingsCustom>("WebScripts");
    PlayerToolOptions = MakeChild<TSettingsCustom>("PlayerToolOptions");
}

void TSettingsMovieInfoOptions::ReleaseSection()
{
    WebScripts.reset();
    PlayerToolOptions.reset();
}

void TSettingsScriptEditorOptions::DefineSection()
{
    DefineKeys(Keys());
    Toolbars = MakeChild<TSettingsCustom>("Toolbars");
}

void TSettingsScriptEditorOptions::ReleaseSection()
{
    Toolbars.reset();
}

void TSettingsSaveDBOptions::DefineSection()
{
    DefineKeys(Keys());
}

void TSettingsImportOptions::DefineSection()
{
    DefineKeys(Keys());
}

void TSettingsReportOptions::DefineSection()
{
    DefineKeys(Keys());
    Toolbars = MakeChild<TSettingsCustom>("Toolbars");
}

void TSettingsReportOptions::ReleaseSection()
{
    Toolbars.reset();
}

void TSettingsSQL::DefineSection()
{
    DefineKeys(Keys());
}

void TSettingsCSV::DefineSection()
{
    DefineKeys(Keys());
}

// SQL and CSV register their own keys when their DefineSection runs under this element. Excel only
// reads its Fields list.
void TSettingsExportAOptions::DefineSection()
{
    DefineKeys(Keys());
    // MRU reads its BatchFile items from this child, not from the ExportA element itself.
    MRU = MakeChild<TSettingsMRU>("MRU");
    CurHtmlTemp = MakeChild<TSettingsFolder>("CurHtmlTemp");
    SQL = MakeChild<TSettingsSQL>("SQL");
    CSV = MakeChild<TSettingsCSV>("CSV");
    Excel = MakeChild<TSettingsExcel>("Excel");
}

// Resets the same five children DefineSection created. A child added there must be added here too.
void TSettingsExportAOptions::ReleaseSection()
{
    MRU.reset();
    CurHtmlTemp.reset();
    SQL.reset();
    CSV.reset();
    Excel.reset();
}

void TSettingsThumbOptions::DefineSection()
{
    DefineKeys(Keys());
    Toolbars = MakeChild<TSettingsCustom>("Toolbars");
}

void TSettingsThumbOptions::ReleaseSection()
{
    Toolbars.reset();
}

void TSettingsRandomFilmOptions::DefineSection()
{
    DefineKeys(Keys());
}
