/*
 * Lists each window's placement defaults and builds the Forms section from them. FormTable holds
 * one row per FormId, and its rows are found by position, not by their id field. DefineSection
 * interleaves one placement child per window with the option sections, and the order of creation
 * is the element order of a new file. Several option sections reuse the placement's element name.
 * LoansFrmOption, TaskManagerOption, StatisticsFrmOption and ImdbTop250Option have their own
 * element names. SaveDB has no placement at all.
 */
#include "settings/FormSettings.h"

const std::array<FormDef, static_cast<size_t>(FormId::Count)> &FormTable()
{
    // Rows must follow the order of FormId, since lookups index the array by the enum value.
    // Example: FormId::LoansFrm is 4, so row 4 gives the element "LoansFrm" with state 0, width
    // 574 and height 390.
    static const std::array<FormDef, static_cast<size_t>(FormId::Count)> table = { {
        { FormId::Main, "Main", 2, 730, 500 },
        { FormId::ImagePrw, "ImagePrw", 0, 234, 312 },
        { FormId::PickListWin, "PickListWin", 0, 492, 411 },
        { FormId::ScriptResultsWin, "ScriptResultsWin", 2, 607, 420 },
        { FormId::LoansFrm, "LoansFrm", 0, 574, 390 },
        { FormId::TaskManager, "TaskManager", 0, 637, 457 },
        { FormId::TaskAddFrm, "TaskAddFrm", 0, 612, 418 },
        { FormId::StatisticsFrm, "StatisticsFrm", 2, 561, 414 },
        { FormId::ImdbTop250, "ImdbTop250", 2, 594, 420 },
        { FormId::Search, "Search", 0, 604, 441 },
        { FormId::MovieInfof, "MovieInfof", 0, 607, 430 },
        { FormId::ScriptEditor, "ScriptEditor", 2, 698, 507 },
        { FormId::ImportFrm, "ImportFrm", 2, 726, 485 },
        { FormId::Report, "Report", 2, 680, 436 },
        { FormId::ExportA, "ExportA", 2, 730, 564 },
        { FormId::CustomListCol, "CustomListCol", 0, 418, 361 },
        { FormId::ThumbnailPrv, "ThumbnailPrv", 2, 628, 430 },
        { FormId::RandomFilm, "RandomFilm", 0, 542, 380 },
        { FormId::MultiMovie, "MultiMovie", 0, 337, 387 },
    } };
    return table;
}

void TSettingsForms::placement(FormId id)
{
    // Indexing by id requires id below FormId::Count; Count itself would read past the table.
    const FormDef &def = FormTable()[static_cast<size_t>(id)];
    auto form = MakeChild<TSettingsForm>(def.name);
    // Left and Top start at -1, as FormTable documents; state, width and height come from the row.
    form->SetFormDefaults(def.state, def.width, def.height, -1, -1, false);
    // The slot is filled by position, and Form(id) later dereferences it, so every FormId needs a
    // placement call in DefineSection.
    m_forms[static_cast<size_t>(id)] = std::move(form);
}

void TSettingsForms::DefineSection()
{
    // The order of creation is the element order of a new file.
    placement(FormId::Main);
    // Same element name as the placement created just above, so the main options and the main
    // window's placement share one element.
    Main = MakeChild<TSettingsMainOptions>("Main");
    placement(FormId::ImagePrw);
    placement(FormId::PickListWin);
    placement(FormId::ScriptResultsWin);
    placement(FormId::LoansFrm);
    LoansFrmOption = MakeChild<TSettingsLoansFrmOptions>("LoansFrmOption");
    placement(FormId::TaskManager);
    TaskManagerOption = MakeChild<TSettingsTaskManagerOptions>("TaskManagerOption");
    placement(FormId::TaskAddFrm);
    placement(FormId::StatisticsFrm);
    StatisticsFrmOption = MakeChild<TSettingsStatisticsFrmOptions>("StatisticsFrmOption");
    placement(FormId::ImdbTop250);
    ImdbTop250Option = MakeChild<TSettingsImdbTop250Options>("ImdbTop250Option");
    placement(FormId::Search);
    Search = MakeChild<TSettingsSearchOptions>("Search");
    placement(FormId::MovieInfof);
    MovieInfo = MakeChild<TSettingsMovieInfoOptions>("MovieInfof");
    placement(FormId::ScriptEditor);
    ScriptEditor = MakeChild<TSettingsScriptEditorOptions>("ScriptEditor");
    // SaveDB gets an element of its own with no placement beside it.
    SaveDB = MakeChild<TSettingsSaveDBOptions>("SaveDB");
    placement(FormId::ImportFrm);
    Import = MakeChild<TSettingsImportOptions>("ImportFrm");
    placement(FormId::Report);
    Report = MakeChild<TSettingsReportOptions>("Report");
    placement(FormId::ExportA);
    ExportA = MakeChild<TSettingsExportAOptions>("ExportA");
    placement(FormId::CustomListCol);
    placement(FormId::ThumbnailPrv);
    Thumbnail = MakeChild<TSettingsThumbOptions>("ThumbnailPrv");
    placement(FormId::RandomFilm);
    RandomFilm = MakeChild<TSettingsRandomFilmOptions>("RandomFilm");
    placement(FormId::MultiMovie);
}

void TSettingsForms::ReleaseSection()
{
    // Placement sections are reset by slot, leaving every entry null until DefineSection runs
    // again.
    for (auto &form : m_forms)
        form.reset();
    Main.reset();
    LoansFrmOption.reset();
    TaskManagerOption.reset();
    StatisticsFrmOption.reset();
    ImdbTop250Option.reset();
    Search.reset();
    MovieInfo.reset();
    ScriptEditor.reset();
    SaveDB.reset();
    Import.reset();
    Report.reset();
    ExportA.reset();
    Thumbnail.reset();
    RandomFilm.reset();
}
