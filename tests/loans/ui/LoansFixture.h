/*
 * SetUp creates the catalog file before opening the session on it, then builds settings in the
 * same folder, so every helper needs SetUp to have run. TearDown undoes the global state that
 * SetUp and the tests change, in this order: the dialog runner, the non-interactive message boxes,
 * then the session. addMovie writes one row straight into ARCHIVE and returns lastInsertId. count
 * steps a prepared query once and returns its first column as an int, so the query must yield a
 * single number.
 */
#pragma once

// A catalog session on a new catalog with a few movies, settings in the same
// temporary folder, and message boxes answered without a user.

#include "catalog/CatalogSession.h"
#include "catalog/Schema.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/DialogRunner.h"
#include "settings/ui/MessageBox.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <memory>

namespace loanstest {

class LoansFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString path = dir.file(QStringLiteral("loans.ovk"));
        catalog::createCatalogFile(path);
        session.open(path);
        settings =
            std::make_unique<TOrvikMcSettings>(dir.file(QStringLiteral("Orvik.xml")), dir.path() + u'/');
        MessageBox::setNonInteractive(true);
        MessageBox::clearShownTexts();
    }
    void TearDown() override
    {
        SetDialogRunner({});
        MessageBox::setNonInteractive(false);
        session.close();
    }
    qint64 addMovie(const QString &label, const QString &title, int year)
    {
        session.dataModule().Connection().execute(
            QStringLiteral("INSERT INTO ARCHIVE (MEDIA_LABEL, ORIGINAL_TITLE, [YEAR]) VALUES (:L, :T, :Y)"),
            { label, title, year });
        return session.dataModule().Connection().lastInsertId();
    }
    int count(const QString &sql)
    {
        catalog::SqlStatement st = session.dataModule().Connection().prepare(sql);
        st.step();
        return int(st.int64(0));
    }

    // Declared first, the folder is destroyed after the session and settings that use files inside
    // it.
    testsupport::TempDir dir;
    catalog::CatalogSession session;
    std::unique_ptr<TOrvikMcSettings> settings;
};

} // namespace loanstest
