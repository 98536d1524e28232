// The catalog's datasets as scripts see them: cursors of the script's own
// over the catalog connection, read-only. ARCHIVE starts on the movie being
// edited; DISCS, EPISODES and THUMBNAILS follow it; QBOX runs one statement
// that changes nothing.
#include "catalog/CatalogError.h"
#include "catalog/DataModule.h"
#include "catalog/DataSet.h"
#include "catalog/MovieCursor.h"
#include "catalog/SqliteDb.h"
#include "scripts/ScriptCursors.h"
#include "scripts/ScriptHost.h"
#include "scripts/pascal/Engine.h"

#include <QDateTime>
#include <sqlite3.h>

using orvik::pascal::HostCall;

namespace scripts {

namespace {

// The eight datasets of each run, in this order. registerDatasets declares one script variable per
// name, and openCursors builds one cursor per name, so this array keeps the two in step.
const char *const kNames[] = { "ARCHIVE", "DISCS", "EPISODES", "THUMBNAILS",
                               "TASKS",   "QBOX",  "BORROWER", "LOANS" };

// Used by write accessors to refuse a write; c.raise does not come back here, so the write itself
// is never reached.
[[noreturn]] void readOnly(HostCall &c)
{
    c.raise("Information scripts read the catalog only; it is changed through the results window");
}

// Argument 0 is the TScriptCursor that openCursors handed to the engine as a global. A nil object,
// such as after closeCursors cleared the global, becomes a script error instead of a null
// dereference.
TScriptCursor *cursorOf(HostCall &c)
{
    auto *cursor = static_cast<TScriptCursor *>(c.getObject(0));
    if (!cursor)
        c.raise("Null pointer exception: the object is nil or freed");
    return cursor;
}

// When no open catalog connection exists, openCursors leaves Data null, so every navigation or
// field call ends here in a script error.
catalog::TDataSet &dataOf(HostCall &c)
{
    TScriptCursor *cursor = cursorOf(c);
    if (!cursor->Data)
        c.raise("No catalog is open");
    return *cursor->Data;
}

// Turns the catalog's database and conversion exceptions into script errors with the same message;
// any other exception passes through. The message is copied out first, so the raise happens after
// the catch block has ended.
template<typename F> void guarded(HostCall &c, F &&f)
{
    std::string error;
    try {
        f();
        return;
    } catch (const catalog::EDatabaseError &e) {
        error = e.what();
    } catch (const catalog::EConvertError &e) {
        error = e.what();
    }
    c.raise(error);
}

// Argument 0 is a TField that FieldByName created for the script; a null object is reported as a
// script error.
catalog::TField &fieldOf(HostCall &c)
{
    auto *field = static_cast<catalog::TField *>(c.getObject(0));
    if (!field)
        c.raise("Null pointer exception: the object is nil or freed");
    return *field;
}

} // namespace

// Only stores the two values. openCursors reads them at the start of each Run, so a change takes
// effect on the next run.
void Tclass_PScript::SetCatalog(catalog::TMM *catalog, qint64 movieId)
{
    m_catalog = catalog;
    m_movieId = movieId;
}

// Declares the script-visible classes and one global variable per kNames entry. The objects behind
// those variables are set only later, by openCursors.
void Tclass_PScript::registerDatasets()
{
    auto &e = *m_engine;
    // A write of an import script; information scripts are refused.
    auto writer = [this](std::function<void(HostCall &)> write) {
        // WritesCatalog is checked on each call, not at registration, so one registration serves
        // runs that may write and runs that may not.
        return [this, write](HostCall &c) {
            if (!WritesCatalog)
                readOnly(c);
            guarded(c, [&] { write(c); });
        };
    };
    // TPersistent and TComponent are bare base classes that give the later classes their parent
    // chain.
    e.addClass("TPersistent");
    e.addClass("TComponent", "TPersistent");
    // fieldClass is kept so that FieldByName can hand back new objects typed as TField.
    const auto *fieldClass = e.addClass("TField", "TComponent").info();
    // Each getter reads the field at the cursor's current row. AsString and AsWideString share one
    // implementation, as do AsFloat and AsCurrency. DataSize counts the UTF-8 bytes of the text,
    // so "é" gives 2.
    e.extendClass("TField")
        .property(
            "AsString", "string",
            [](HostCall &c) { guarded(c, [&] { c.returnString(fieldOf(c).AsString().toStdString()); }); },
            writer([](HostCall &c) { fieldOf(c).SetValue(QString::fromUtf8(c.getStdString(1))); }))
        .property(
            "AsWideString", "WideString",
            [](HostCall &c) { guarded(c, [&] { c.returnString(fieldOf(c).AsString().toStdString()); }); },
            writer([](HostCall &c) { fieldOf(c).SetValue(QString::fromUtf8(c.getStdString(1))); }))
        .property(
            "AsInteger", "Integer",
            [](HostCall &c) { guarded(c, [&] { c.returnInt(fieldOf(c).AsInteger()); }); },
            writer([](HostCall &c) { fieldOf(c).SetValue(qint64(c.getInt(1))); }))
        .property(
            "AsFloat", "Double",
            [](HostCall &c) { guarded(c, [&] { c.returnFloat(fieldOf(c).AsFloat()); }); },
            writer([](HostCall &c) { fieldOf(c).SetValue(c.getFloat(1)); }))
        .property(
            "AsCurrency", "Double",
            [](HostCall &c) { guarded(c, [&] { c.returnFloat(fieldOf(c).AsFloat()); }); },
            writer([](HostCall &c) { fieldOf(c).SetValue(c.getFloat(1)); }))
        .property(
            "AsBoolean", "Boolean",
            [](HostCall &c) { guarded(c, [&] { c.returnBool(fieldOf(c).AsBoolean()); }); },
            writer([](HostCall &c) { fieldOf(c).SetValue(c.getBool(1)); }))
        .property(
            "AsDateTime", "Double",
            [](HostCall &c) {
                // Gives the days since the base moment on the next line, with the fraction as the
                // time of day: one and a half days after it gives 1.5. An invalid or empty value
                // gives 0.
                const QDateTime t = fieldOf(c).AsDateTime();
                const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
                c.returnFloat(t.isValid() ? double(base.msecsTo(t)) / 86'400'000.0 : 0.0);
            },
            readOnly)
        .property(
            "AsVariant", "Variant",
            [](HostCall &c) {
                // Keeps the kind of the value: null stays null, integers and booleans become
                // 64-bit integers (true gives 1), doubles stay doubles, and anything else goes
                // through the field's text.
                const catalog::TField &f = fieldOf(c);
                const QVariant v = f.Value();
                if (v.isNull())
                    c.returnNull();
                else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Bool)
                    c.returnVariant(int64_t(v.toLongLong()));
                else if (v.typeId() == QMetaType::Double)
                    c.returnVariant(v.toDouble());
                else
                    c.returnVariant(f.AsString().toStdString());
            },
            readOnly)
        .property(
            "DataSize", "Integer", [](HostCall &c) { c.returnInt(fieldOf(c).AsString().toUtf8().size()); },
            nullptr);

    // Shared by TFields and TDataSet. Argument 0 is the cursor in both cases, because Fields
    // returns the same object retyped. Each call allocates a new TField bound to the dataset and
    // column index, and hands it to the engine with a deleter. An unknown name raises "Field 'X'
    // not found".
    auto fieldByName = [fieldClass](HostCall &c) {
        catalog::TDataSet &data = dataOf(c);
        const int column = data.FieldIndex(QString::fromUtf8(c.getStdString(1)));
        if (column < 0)
            c.raise("Field '" + c.getStdString(1) + "' not found");
        c.returnObject(fieldClass, new catalog::TField(&data, column),
                       [](void *p) { delete static_cast<catalog::TField *>(p); });
    };
    // TFields has no object of its own: Fields returns the cursor itself under this class, so
    // FieldByName there reads the cursor's dataset.
    const auto *fieldsClass = e.addClass("TFields").info();
    e.extendClass("TFields").method("function FieldByName(const FieldName: WideString): TField;",
                                    fieldByName);
    // SQL likewise returns the cursor retyped as TWideStrings, so Add, Clear and Text edit the
    // cursor's Sql list, which Open and ExecSQL join with line feeds.
    const auto *stringsClass = e.addClass("TWideStrings", "TPersistent").info();
    // Text reads with CR LF between lines but splits on LF alone when set, so a CR before each
    // break stays at the end of its line.
    e.extendClass("TWideStrings")
        .method("function Add(const S: WideString): Integer;",
                [](HostCall &c) {
                    TScriptCursor *cursor = cursorOf(c);
                    cursor->Sql << QString::fromUtf8(c.getStdString(1));
                    // Returns the index of the new line, for example 0 for the first Add after
                    // Clear.
                    c.returnInt(cursor->Sql.size() - 1);
                })
        .method("procedure Clear;", [](HostCall &c) { cursorOf(c)->Sql.clear(); })
        .property(
            "Text", "WideString",
            [](HostCall &c) { c.returnString(cursorOf(c)->Sql.join(u"\r\n").toStdString()); },
            [](HostCall &c) { cursorOf(c)->Sql = QString::fromUtf8(c.getStdString(1)).split(u'\n'); });

    // Turns a TDataSet member function pointer into a script method that runs it on the cursor's
    // dataset under guarded.
    auto move = [](void (catalog::TDataSet::*step)()) {
        return [step](HostCall &c) {
            guarded(c, [&] { (dataOf(c).*step)(); });
        };
    };
    e.addClass("TDataSet", "TComponent")
        .method("procedure First;", move(&catalog::TDataSet::First))
        .method("procedure Next;", move(&catalog::TDataSet::Next))
        .method("procedure Prior;", move(&catalog::TDataSet::Prior))
        .method("procedure Last;", move(&catalog::TDataSet::Last))
        .method("procedure Close;", move(&catalog::TDataSet::Close))
        .method("procedure Open;",
                [](HostCall &c) {
                    TScriptCursor *cursor = cursorOf(c);
                    catalog::TDataSet &data = dataOf(c);
                    guarded(c, [&] {
                        if (cursor->Query) {
                            // One statement that changes nothing.
                            const QString sql = cursor->Sql.join(u'\n');
                            // The QBOX statement is prepared and checked before the dataset is
                            // closed, so a refused statement leaves the previous query in place.
                            catalog::SqlStatement st = data.Connection().prepare(sql);
                            // sqlite3_stmt_readonly rules out statements that write, and the
                            // column count rules out statements that return nothing, so only reads
                            // that yield columns pass.
                            if (!sqlite3_stmt_readonly(st.handle()) || st.columnCount() < 1)
                                throw catalog::EDatabaseError(
                                    "Information scripts may only run one SELECT statement: " + sql);
                            data.Close();
                            data.SetSQL(sql);
                        }
                        // Table cursors skip the check and reopen the table set in openCursors.
                        data.Open();
                        // As the old datasets: an open query stands on its
                        // first row, so EOF tells at once whether it has any.
                        if (cursor->Query)
                            data.First();
                    });
                })
        .method("procedure Edit;", writer([](HostCall &c) { dataOf(c).Edit(); }))
        .method("procedure Append;", writer([](HostCall &c) { dataOf(c).Append(); }))
        .method("procedure Post;", writer([](HostCall &c) { dataOf(c).Post(); }))
        .method("procedure Delete;", writer([](HostCall &c) { dataOf(c).Delete(); }))
        .method("function FieldByName(const FieldName: WideString): TField;", fieldByName)
        .property(
            "EOF", "Boolean", [](HostCall &c) { c.returnBool(dataOf(c).Eof()); }, nullptr)
        .property(
            "Bof", "Boolean", [](HostCall &c) { c.returnBool(dataOf(c).Bof()); }, nullptr)
        .property(
            "RecordCount", "Integer",
            [](HostCall &c) { guarded(c, [&] { c.returnInt(dataOf(c).RecordCount()); }); }, nullptr)
        .property(
            "Fields", "TFields", [fieldsClass](HostCall &c) { c.returnObject(fieldsClass, c.getObject(0)); },
            nullptr);
    e.addClass("TADOQuery", "TDataSet")
        .method("procedure PreConnect;",
                [this](HostCall &c) {
                    // PreConnect is a callback set from outside. When it is empty, the script gets
                    // an error instead.
                    if (!PreConnect)
                        c.raise("PreConnect is only available to import scripts");
                    PreConnect(static_cast<TScriptCursor *>(c.getObject(0))->Data.get());
                })
        .method("function ExecSQL: Integer;", writer([](HostCall &c) {
                    TScriptCursor *cursor = cursorOf(c);
                    catalog::TDataSet &data = dataOf(c);
                    // Only QBOX loads the cursor's Sql first; the other TADOQuery cursors run
                    // whatever SQL their dataset already holds. The result is the dataset's
                    // ExecSQL count.
                    if (cursor->Query) {
                        data.Close();
                        data.SetSQL(cursor->Sql.join(u'\n'));
                    }
                    c.returnInt(data.ExecSQL());
                }))
        .property(
            "SQL", "TWideStrings",
            [stringsClass](HostCall &c) { c.returnObject(stringsClass, c.getObject(0)); }, nullptr);
    // TASKS, QBOX, BORROWER and LOANS get SQL, ExecSQL and PreConnect as TADOQuery; the other four
    // are plain TDataSet.
    for (const char *name : kNames)
        e.addVariable(name,
                      (QByteArray(name) == "TASKS" || QByteArray(name) == "QBOX" ||
                       QByteArray(name) == "BORROWER" || QByteArray(name) == "LOANS")
                          ? "TADOQuery"
                          : "TDataSet");
}

// Builds a fresh cursor set for each run. Without a catalog, or with a closed connection, every
// cursor still exists with null Data, so scripts can name them and get "No catalog is open" when
// they use them.
void Tclass_PScript::openCursors()
{
    m_cursors = std::make_unique<TScriptCursors>();
    catalog::SqlConnection *db = m_catalog ? &m_catalog->QArchive.Connection() : nullptr;
    for (const char *name : kNames) {
        auto cursor = std::make_unique<TScriptCursor>();
        cursor->Name = QString::fromLatin1(name);
        // Only QBOX is a free query; every other cursor reads the table of its own name.
        cursor->Query = cursor->Name == u"QBOX";
        if (db && db->isOpen()) {
            cursor->Data = std::make_unique<catalog::TDataSet>(*db, cursor->Name);
            if (!cursor->Query)
                cursor->Data->SetTableName(cursor->Name == u"BORROWER" ? QStringLiteral("BORROWER")
                                                                       : cursor->Name);
        }
        m_cursors->Items.push_back(std::move(cursor));
    }
    // The four movie datasets are set up together before any of them is opened, and LOANS is given
    // BORROWER as its master through BORROWID.
    if (db && db->isOpen()) {
        auto *archive = m_cursors->find(QStringLiteral("ARCHIVE"));
        auto *discs = m_cursors->find(QStringLiteral("DISCS"));
        auto *episodes = m_cursors->find(QStringLiteral("EPISODES"));
        auto *thumbs = m_cursors->find(QStringLiteral("THUMBNAILS"));
        auto *borrower = m_cursors->find(QStringLiteral("BORROWER"));
        auto *loans = m_cursors->find(QStringLiteral("LOANS"));
        catalog::SetUpMovieDatasets({ *archive->Data, *discs->Data, *episodes->Data, *thumbs->Data });
        loans->Data->SetMaster(borrower->Data.get(), QStringLiteral("BORROWID"), QStringLiteral("BORROWID"));
        // Only the four movie datasets are opened here; BORROWER, LOANS, TASKS and QBOX stay
        // closed until the script opens them. A failure to open or locate is swallowed so the run
        // still starts.
        try {
            for (const char *name : { "ARCHIVE", "DISCS", "EPISODES", "THUMBNAILS" })
                m_cursors->find(QString::fromLatin1(name))->Data->Open();
            // With a movie id of 0 or less, ARCHIVE stays on the row Open left it at.
            if (m_movieId > 0)
                archive->Data->Locate(QStringLiteral("ARCHIVEID"), m_movieId);
        } catch (const std::exception &) {
            // A script that touches them gets the error then.
        }
    }
    // The globals are set only once every cursor exists. closeCursors clears them before freeing
    // the cursors, so the engine is not left pointing at freed cursors.
    for (auto &cursor : m_cursors->Items)
        m_engine->setGlobalObject(cursor->Name.toStdString(), cursor.get());
}

// When no cursors exist, this only resets the empty pointer.
void Tclass_PScript::closeCursors()
{
    if (m_cursors)
        for (auto &cursor : m_cursors->Items)
            m_engine->setGlobalObject(cursor->Name.toStdString(), nullptr);
    m_cursors.reset();
}

} // namespace scripts
