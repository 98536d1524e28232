// Scripts read the catalog through cursors of their own, read-only.
#include "catalog/DataModule.h"
#include "catalog/Schema.h"
#include "catalog/SqliteDb.h"
#include "scripts/ScriptDialogs.h"
#include "scripts/ScriptHost.h"
#include "scripts/ScriptList.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace scripts;

namespace {

class DatasetTest : public ::testing::Test
{
protected:
    // Builds a fresh catalog with two ARCHIVE rows. The file must exist before OpenCatalog, and
    // both inserts go straight through the connection, so QArchive only sees them after Refresh.
    DatasetTest()
    {
        const QString path = dir.file("movies.ovk");
        catalog::createCatalogFile(path);
        mm.OpenCatalog(path);
        mm.Connection().execute(QStringLiteral("INSERT INTO ARCHIVE (ORIGINAL_TITLE) VALUES ('First')"));
        mm.Connection().execute(QStringLiteral("INSERT INTO ARCHIVE (ORIGINAL_TITLE) VALUES ('Second')"));
        mm.QArchive.Refresh();
        // Leaves the program's own cursor on the 'First' row. The first test checks that it is
        // still there after the script has moved its own ARCHIVE cursor.
        mm.QArchive.First();
        // Read after the second insert, so this is the id of the 'Second' row. SetCatalog below
        // makes it the movie the script starts on, which is why the expected result begins with
        // "Second".
        second = mm.Connection().lastInsertId();
        script.FileName = "T.rops";
        host.SetCatalog(&mm, second);
    }
    testsupport::TempDir dir;
    catalog::TMM mm;
    qint64 second = 0;
    TIniFile ini;
    // Members are built in declaration order, so ini and dialogs exist before the objects that are
    // handed their addresses.
    TScriptInfo script { &ini };
    TAutoDialogs dialogs;
    Tclass_PScript host { &dialogs };
};

TEST_F(DatasetTest, ScriptsReadTheEditedMovieAndChangeNothing)
{
    // Trace of the expected result: the title and RecordCount give "Second/2". Edit, a DELETE
    // through Open, a two-statement text and ExecSQL each raise and append their note. The COUNT
    // query still sees 2 rows, and ARCHIVE.First lands on "First".
    const QString src = R"(
var S: string;
begin
  S := ARCHIVE.FieldByName('ORIGINAL_TITLE').AsString + '/' + IntToStr(ARCHIVE.RecordCount);
  try
    ARCHIVE.Edit;
    S := S + '/edited';
  except
    S := S + '/no edit';
  end;
  try
    QBOX.SQL.Text := 'DELETE FROM ARCHIVE';
    QBOX.Open;
  except
    S := S + '/no delete';
  end;
  try
    QBOX.SQL.Text := 'SELECT 1; DELETE FROM ARCHIVE';
    QBOX.Open;
  except
    S := S + '/one statement';
  end;
  try
    QBOX.ExecSQL;
  except
    S := S + '/no exec';
  end;
  QBOX.SQL.Clear;
  QBOX.SQL.Add('SELECT COUNT(*) AS N FROM ARCHIVE');
  QBOX.Open;
  S := S + '/' + QBOX.Fields.FieldByName('N').AsString;
  ARCHIVE.First;
  S := S + '/' + ARCHIVE.FieldByName('ORIGINAL_TITLE').AsString;
  SetField(fComments, S);
end.)";
    ASSERT_TRUE(host.Load(&script, src)) << host.LastError().toStdString();
    ASSERT_TRUE(host.Run(false)) << host.LastError().toStdString();
    EXPECT_EQ(host.Results().NewValues.Field(catalog::fComments),
              "Second/2/no edit/no delete/one statement/no exec/2/First");
    // The program's own cursor did not move, and nothing was deleted.
    EXPECT_EQ(mm.QArchive.FieldByName("ORIGINAL_TITLE").AsString(), "First");
    // Counted through a separate statement on the connection rather than through QArchive, so the
    // count reflects what is actually stored.
    catalog::SqlStatement st = mm.Connection().prepare("SELECT COUNT(*) FROM ARCHIVE");
    st.step();
    EXPECT_EQ(st.int64(0), 2);
}

TEST_F(DatasetTest, WithoutACatalogTheDatasetsSaySo)
{
    // With no catalog, ARCHIVE still exists but raises when used; the script catches that and
    // stores the message text.
    host.SetCatalog(nullptr, 0);
    ASSERT_TRUE(
        host.Load(&script,
                  "begin try ARCHIVE.First; except SetField(fComments, ExceptionToString(ExceptionType, "
                  "ExceptionParam)); end; end."));
    ASSERT_TRUE(host.Run(false)) << host.LastError().toStdString();
    EXPECT_TRUE(host.Results().NewValues.Field(catalog::fComments).contains("No catalog is open"));
}

} // namespace
