#pragma once

// What the exchange window tests share: a new catalog in a temporary folder,
// the program settings beside it, and message boxes and file dialogs that
// answer without a user.
#include "catalog/CatalogSession.h"
#include "catalog/Schema.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/FileDialog.h"
#include "settings/ui/MessageBox.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <memory>

namespace exchangeuitest {

class WindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString path = dir.file(QStringLiteral("catalog.ovk"));
        catalog::createCatalogFile(path);
        session.open(path);
        settings =
            std::make_unique<TOrvikMcSettings>(dir.file(QStringLiteral("Orvik.xml")), dir.path() + u'/');
        MessageBox::setNonInteractive(true);
        MessageBox::clearShownTexts();
        FileDialog::setNonInteractive(true);
    }
    void TearDown() override
    {
        MessageBox::setNonInteractive(false);
        FileDialog::setNonInteractive(false);
        session.close();
    }

    testsupport::TempDir dir;
    catalog::CatalogSession session;
    std::unique_ptr<TOrvikMcSettings> settings;
};

} // namespace exchangeuitest
