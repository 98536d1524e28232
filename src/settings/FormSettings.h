#pragma once

#include "settings/FormOptions.h"

#include <array>

// The windows whose placement is kept under Forms, in file order.
enum class FormId {
    Main,
    ImagePrw,
    PickListWin,
    ScriptResultsWin,
    LoansFrm,
    TaskManager,
    TaskAddFrm,
    StatisticsFrm,
    ImdbTop250,
    Search,
    MovieInfof,
    ScriptEditor,
    ImportFrm,
    Report,
    ExportA,
    CustomListCol,
    ThumbnailPrv,
    RandomFilm,
    MultiMovie,
    Count
};

struct FormDef
{
    FormId id;
    const char *name;
    int state;
    int width;
    int height;
};

// Element names and placement defaults (State, Width, Height; Left and Top -1).
const std::array<FormDef, static_cast<size_t>(FormId::Count)> &FormTable();

// The Forms element: one placement section per window, and the windows'
// options, several of them on the same element as the placement.
class TSettingsForms : public TSettingsBase
{
public:
    TSettingsForm &Form(FormId id) { return *m_forms[static_cast<size_t>(id)]; }

    std::unique_ptr<TSettingsMainOptions> Main;
    std::unique_ptr<TSettingsLoansFrmOptions> LoansFrmOption;
    std::unique_ptr<TSettingsTaskManagerOptions> TaskManagerOption;
    std::unique_ptr<TSettingsStatisticsFrmOptions> StatisticsFrmOption;
    std::unique_ptr<TSettingsImdbTop250Options> ImdbTop250Option;
    std::unique_ptr<TSettingsSearchOptions> Search;
    std::unique_ptr<TSettingsMovieInfoOptions> MovieInfo;
    std::unique_ptr<TSettingsScriptEditorOptions> ScriptEditor;
    std::unique_ptr<TSettingsSaveDBOptions> SaveDB;
    std::unique_ptr<TSettingsImportOptions> Import;
    std::unique_ptr<TSettingsReportOptions> Report;
    std::unique_ptr<TSettingsExportAOptions> ExportA;
    std::unique_ptr<TSettingsThumbOptions> Thumbnail;
    std::unique_ptr<TSettingsRandomFilmOptions> RandomFilm;

protected:
    void DefineSection() override;
    void ReleaseSection() override;

private:
    void placement(FormId id);
    std::array<std::unique_ptr<TSettingsForm>, static_cast<size_t>(FormId::Count)> m_forms;
};
