// The functions, types, constants and variables scripts see.
#include "catalog/FieldCatalogue.h"
#include "scripts/HostText.h"
#include "scripts/ScriptDialogs.h"
#include "scripts/ScriptHeader.h"
#include "scripts/ScriptHost.h"
#include "scripts/ScriptList.h"
#include "scripts/pascal/Engine.h"
#include "scripts/pascal/Registry.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using orvik::pascal::HostCall;

namespace scripts {

namespace {

// Decodes argument i as UTF-8 when its bytes are already valid UTF-8; otherwise the bytes go
// through ToUtf8 first, and the result is read as UTF-8 by QString::fromStdString.
QString qs(const HostCall &c, int i)
{
    const std::string_view v = c.getString(i);
    if (IsValidUtf8(v))
        return QString::fromUtf8(v.data(), qsizetype(v.size()));
    return QString::fromStdString(ToUtf8(v));
}

// Hands a string result back to the engine as UTF-8 bytes, which is the form qs expects when the
// value comes back in as an argument.
void ret(const HostCall &c, const QString &s)
{
    c.returnString(s.toStdString());
}

// Registers a host function as one more overload of a routine the engine has.
void addOverload(orvik::pascal::Engine &e, const std::string &decl, orvik::pascal::HostFn fn)
{
    using namespace orvik::pascal;
    // When the declaration cannot be parsed, nothing is registered and no error is reported.
    Registry &r = e.registry();
    Signature sig;
    if (!r.parseSignature(decl, sig, nullptr))
        return;
    // Looks for an existing routine by its lower-cased name in the registry's own scope. If there
    // is none, or it is not a native, the declaration is simply added as a new function.
    const Symbol *old = r.scope.findLocal(toLower(sig.name));
    if (!old || old->kind != SymKind::Native) {
        e.addFunction(decl, std::move(fn));
        return;
    }
    // Adds the new native and links it after the last entry of the existing routine's overload
    // chain, where a negative nextOverload ends the chain. For example, StringReplace at index 5
    // with nextOverload -1 and the new native at 40 gives the chain 5 then 40.
    const int idx = r.addNative(sig, nullptr, std::move(fn));
    int last = old->index;
    while (r.natives[size_t(last)].nextOverload >= 0)
        last = r.natives[size_t(last)].nextOverload;
    r.natives[size_t(last)].nextOverload = idx;
}

} // namespace

void Tclass_PScript::registerAll()
{
    auto &e = *m_engine;
    // Include files resolve only through TScriptPlaces::IncludePath, which returns an empty path
    // for absolute names, names that climb out, and names outside the Scripts folder. Files that
    // cannot be opened or are larger than 4 MiB also make the include fail.
    e.setIncludeResolver([this](const std::string &name, std::string &content) {
        const QString path = m_places.IncludePath(QString::fromStdString(name));
        if (path.isEmpty())
            return false;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.size() > 4 * 1024 * 1024)
            return false;
        content = file.readAll().toStdString();
        return true;
    });
    // These message types and the button set are declared before registerDialogs adds MessageDlg,
    // whose parameter types name them.
    e.addType("TMsgDlgType", "(mtWarning, mtError, mtInformation, mtConfirmation, mtCustom)");
    e.addType(
        "TMsgDlgBtn",
        "(mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore,    mbAll, mbNoToAll, mbYesToAll, mbHelp)");
    e.addType("TMsgDlgButtons", "set of TMsgDlgBtn");
    // Values repeat across groups, for example 0 for fLinkAdd, fOrvikScriptPath, fCheckAll and
    // mrNone. The fOrvik values 0 to 3 are the indexes GetVirtualValue switches on.
    const std::pair<const char *, int> constants[] = {
        { "fLinkAdd", 0 },
        { "fLinkDelete", 1 },
        { "fLinkClear", 2 },
        { "fLinkGet", 3 },
        { "fOrvikScriptPath", 0 },
        { "fOrvikPicturePath", 1 },
        { "fOrvikThumbnailPath", 2 },
        { "fOrvikDataPath", 3 },
        { "fCheckAll", 0 },
        { "fCheckNone", 1 },
        { "fChecked", 2 },
        { "fUnChecked", 3 },
        { "mrNone", 0 },
        { "mrOk", 1 },
        { "mrCancel", 2 },
        { "mrAbort", 3 },
        { "mrRetry", 4 },
        { "mrIgnore", 5 },
        { "mrYes", 6 },
        { "mrNo", 7 },
        { "mrAll", 8 },
        { "mrNoToAll", 9 },
        { "mrYesToAll", 10 },
    };
    for (const auto &[name, value] : constants)
        e.addConstant(name, value);
    // Each modifiable field becomes a constant named by its catalog scriptConstant, with the field
    // id as its value. GetField, SetField and CanSetField take these ids.
    for (int id : ModifiableFields())
        e.addConstant(catalog::fieldInfo(id).scriptConstant, id);
    e.addVariable("AExResult", "Integer");

    // ProcessMessages handles pending events for at most 20 ms per call. Title and Caption are
    // read-only because their setters are null; Caption reads ScriptTitle.
    e.addClass("TApplication")
        .method("procedure ProcessMessages;",
                [](HostCall &) { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); })
        .property(
            "Title", "string", [this](HostCall &c) { ret(c, ApplicationTitle); }, nullptr);
    e.addClass("TForm").property(
        "Caption", "string", [this](HostCall &c) { ret(c, ScriptTitle()); }, nullptr);
    e.addVariable("Application", "TApplication");
    e.addVariable("Self", "TForm");

    registerTexts();
    registerFields();
    registerRequests();
    registerDialogs();
    registerDatasets();
}

void Tclass_PScript::registerTexts()
{
    auto &e = *m_engine;
    // Only the first argument is used; its bytes are passed through ToUtf8.
    e.addFunction("function Utf8ToAnsi(const S: String): string;",
                  [](HostCall &c) { c.returnString(ToUtf8(c.getString(0))); });
    e.addFunction("Function TrimSpecial(const S: string;BreakChr:Char) : string;", [](HostCall &c) {
        // The Char argument arrives as an integer and is narrowed to one unsigned byte.
        c.returnString(TrimSpecial(c.getString(0), static_cast<unsigned char>(c.getInt(1))));
    });
    e.addFunction("function SetNumberFormat(Value: string): Integer;",
                  [](HostCall &c) { c.returnInt(SetNumberFormat(c.getString(0))); });
    e.addFunction("function SetRatingFormat(Value: string): Double;",
                  [](HostCall &c) { c.returnFloat(SetRatingFormat(c.getString(0))); });
    // An overload beside the engine's StringReplace(S, Old, New, Flags), which scripts keep.
    addOverload(e, "function StringReplace(const S, OldPattern, NewPattern: string): string;",
                [](HostCall &c) {
                    // The three-argument form calls StringReplaceNoCase. The engine's
                    // four-argument form stays reachable through the overload chain.
                    c.returnString(StringReplaceNoCase(c.getString(0), c.getString(1), c.getString(2)));
                });
    e.addFunction("procedure HTMLDecode(var Value: string);",
                  [](HostCall &c) { c.setString(0, HtmlDecode(c.getString(0))); });
    e.addFunction("procedure HTMLRemoveTags(var Value: string);",
                  [](HostCall &c) { c.setString(0, HtmlRemoveTags(c.getString(0))); });
    e.addFunction("function URLEncode(source: string): string;",
                  [](HostCall &c) { c.returnString(UrlEncode(c.getString(0))); });
    e.addFunction("function URLDecode(source: string): string;",
                  [](HostCall &c) { c.returnString(UrlDecode(c.getString(0))); });
    e.addFunction("function FileExists(const FileName: string): Boolean;", [this](HostCall &c) {
        // A path outside the allowed places yields false rather than an error, so a missing file
        // and a forbidden file look the same to the script.
        const QString path = qs(c, 0);
        c.returnBool(m_places.MayRead(path) && QFileInfo(path).isFile());
    });
    e.extendClass("TStringList")
        .method("procedure LoadFromFile(const FileName: string);",
                [this](HostCall &c) {
                    // Index 1 is FileName; index 0 is the string list the method is called on.
                    const QString path = qs(c, 1);
                    QFile file(path);
                    if (!m_places.MayRead(path) || !QFileInfo(path).isFile())
                        c.raise("Scripts read files only in the Scripts folder and the catalog's folders: " +
                                path.toStdString());
                    // Files over 32 MiB are refused. The bytes pass through ToUtf8 before they
                    // become the list's text.
                    if (!file.open(QIODevice::ReadOnly) || file.size() > 32 * 1024 * 1024)
                        c.raise("Cannot read " + path.toStdString());
                    const QByteArray bytes = file.readAll();
                    orvik::pascal::setStringListText(
                        c, ToUtf8(std::string_view(bytes.constData(), size_t(bytes.size()))));
                })
        .method("procedure SaveToFile(const FileName: string);", [this](HostCall &c) {
            // MayWrite accepts only a .txt file directly in the Scripts folder that is not a
            // symbolic link.
            const QString path = qs(c, 1);
            if (!m_places.MayWrite(path))
                c.raise("Scripts write only .txt files in the Scripts folder: " + path.toStdString());
            // QSaveFile writes to a temporary file and replaces the target only on commit. A short
            // write or a failed commit leaves any earlier file as it was and raises with Qt's
            // error text.
            QSaveFile file(path);
            const std::string text = orvik::pascal::stringListText(c);
            if (!file.open(QIODevice::WriteOnly) ||
                file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.commit())
                c.raise("Cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
        });
    e.addFunction("function GetVirtualValue(Index:Integer): string;", [this](HostCall &c) {
        // Indexes follow the fOrvik constants: 0 is the Scripts folder, 1 pictures, 2 thumbnails,
        // and 3 the catalog file. Any other index, or a place that is not set, gives an empty
        // string.
        switch (c.getInt(0)) {
        case 0:
            return ret(c, m_places.ScriptsFolder);
        case 1:
            return ret(c, m_places.PicturesFolder);
        case 2:
            return ret(c, m_places.ThumbnailsFolder);
        case 3:
            return ret(c, m_places.CatalogFile);
        default:
            return ret(c, {});
        }
    });
    // Returns -1 when no script is loaded; otherwise the loaded script's OptionValue for the name.
    e.addFunction("function GetOption(OptName: string): Integer;",
                  [this](HostCall &c) { c.returnInt(m_script ? m_script->OptionValue(qs(c, 0)) : -1); });
}

void Tclass_PScript::registerFields()
{
    auto &e = *m_engine;
    e.addFunction("function GetField(field: Integer): string;", [this](HostCall &c) {
        const int id = int(c.getInt(0));
        // Ids that are not modifiable fields read as an empty string. GetField reads OldValues and
        // GetNewValue reads NewValues.
        ret(c, IsModifiableField(id) ? m_results.OldValues.Field(id) : QString());
    });
    e.addFunction("function GetNewValue(field: Integer): string;", [this](HostCall &c) {
        const int id = int(c.getInt(0));
        ret(c, IsModifiableField(id) ? m_results.NewValues.Field(id) : QString());
    });
    e.addFunction("procedure SetField(field: Integer; value: string);",
                  [this](HostCall &c) { m_results.Set(int(c.getInt(0)), qs(c, 1)); });
    e.addFunction("function CanSetField(field: Integer): Boolean;", [this](HostCall &c) {
        // With no script loaded every field counts as settable; otherwise only fields missing from
        // the script's Excluded set are settable.
        c.returnBool(!m_script || !m_script->Fields.Excluded.contains(int(c.getInt(0))));
    });
    e.addFunction("procedure LinkAct(Index:Integer;var pUrl:String;pDescription:String);",
                  [this](HostCall &c) {
                      // The var parameter is copied in, handed to the member LinkAct, and written
                      // back, so any change to the URL reaches the script.
                      QString url = qs(c, 1);
                      LinkAct(int(c.getInt(0)), url, qs(c, 2));
                      c.setString(1, url.toStdString());
                  });
    e.addFunction("procedure MovieList(Index:Integer;Value:Integer);", [this](HostCall &c) {
        const int index = int(c.getInt(0));
        // Only indexes 0 to 3 are forwarded, and nothing happens when no MovieListAction is set.
        if (MovieListAction && index >= 0 && index <= 3)
            MovieListAction(index, int(c.getInt(1)));
    });
}

void Tclass_PScript::registerRequests()
{
    auto &e = *m_engine;
    // The scheme check runs in each request wrapper before any fetch. The public GetPage, PostPage
    // and GetPicture methods called directly by tests or the command line do not pass through it.
    auto checkAddress = [](HostCall &c, const QString &address) {
        if (!IsWebAddress(address))
            c.raise("Only http and https addresses can be requested: " + address.toStdString());
    };
    e.addFunction("function GetPage(address: string): string;", [this, checkAddress](HostCall &c) {
        const QString address = qs(c, 0);
        checkAddress(c, address);
        ret(c, GetPage(address));
    });
    e.addFunction("function PostPage(address: string; params: string): string;",
                  [this, checkAddress](HostCall &c) {
                      const QString address = qs(c, 0);
                      checkAddress(c, address);
                      ret(c, PostPage(address, qs(c, 1)));
                  });
    e.addFunction("procedure GetPicture(address: string);", [this, checkAddress](HostCall &c) {
        const QString address = qs(c, 0);
        checkAddress(c, address);
        GetPicture(address);
    });
    // The wait limit (MaxSleepMs) and cancellation are handled by the member Sleep.
    e.addFunction("procedure Sleep(ATime: Integer);", [this](HostCall &c) { Sleep(int(c.getInt(0))); });
}

void Tclass_PScript::registerDialogs()
{
    auto &e = *m_engine;
    e.addFunction(
        "function MessageDlg(const Msg: string; DlgType: TMsgDlgType;  Buttons: TMsgDlgButtons): Integer;",
        [this](HostCall &c) {
            // The Buttons set arrives as an integer bit mask with one bit per TMsgDlgBtn ordinal.
            // ShowMessage builds the same kind of mask with only the mbOK bit.
            c.returnInt(m_dialogs->MessageDlg(qs(c, 0), int(c.getInt(1)), quint32(c.getInt(2))));
        });
    e.addFunction("procedure ShowMessage(message: string);",
                  [this](HostCall &c) { m_dialogs->MessageDlg(qs(c, 0), mtInformation, 1u << mbOK); });
    e.addFunction("function Input(caption, prompt: string; var value: string): Boolean;",
                  [this](HostCall &c) {
                      QString value = qs(c, 2);
                      const bool ok = m_dialogs->Input(qs(c, 0), qs(c, 1), value);
                      // The var value is written back only when the dialog reports success, so a
                      // cancelled Input leaves the script's variable unchanged.
                      if (ok)
                          c.setString(2, value.toStdString());
                      c.returnBool(ok);
                  });
    e.addFunction("function ShowMemoWin(Caption:String;Value:String):Boolean;", [this](HostCall &c) {
        // The memo's edited text is not returned to the script; only the Boolean result is.
        QString value = qs(c, 1);
        c.returnBool(m_dialogs->ShowMemo(qs(c, 0), value));
    });
    e.addFunction("procedure PickTreeClear;", [this](HostCall &) { m_pickTree.Clear(); });
    e.addFunction("procedure PickTreeAdd(Caption, Address: string);",
                  [this](HostCall &c) { m_pickTree.Add(qs(c, 0), qs(c, 1)); });
    e.addFunction("procedure PickTreeMoreLink(Address: string);",
                  [this](HostCall &c) { m_pickTree.SetMoreLink(qs(c, 0)); });
    e.addFunction("function PickTreeExec(var Address: string): Boolean;", [this](HostCall &c) {
        QString address;
        const bool ok = PickTreeExec(address);
        // The address is written back even when PickTreeExec returns false, so the script's
        // variable receives whatever the member left in it.
        c.setString(0, address.toStdString());
        c.returnBool(ok);
    });
    e.addFunction("procedure PickTreeSort;", [this](HostCall &) { m_pickTree.Sort(); });
    e.addFunction("function PickTreeCount:Integer;",
                  [this](HostCall &c) { c.returnInt(m_pickTree.Count()); });
    e.addFunction("function PickTreeGetItemIndex(ItemIndex:Integer):String;",
                  [this](HostCall &c) { ret(c, m_pickTree.ItemAddress(int(c.getInt(0)))); });
    e.addFunction("procedure PickListClear;", [this](HostCall &) { m_pickList.clear(); });
    // PickListAdd appends without checking for duplicates. PickListClear empties the list, and
    // PickListExec shows the collected texts.
    e.addFunction("procedure PickListAdd(Text: string);", [this](HostCall &c) { m_pickList << qs(c, 0); });
    e.addFunction("function PickListExec(WelcomeText: string; var Selected: string): Boolean;",
                  [this](HostCall &c) {
                      QString selected;
                      const bool ok = PickListExec(qs(c, 0), selected);
                      // As with PickTreeExec, Selected is written back whatever the result.
                      c.setString(1, selected.toStdString());
                      c.returnBool(ok);
                  });
}

} // namespace scripts
