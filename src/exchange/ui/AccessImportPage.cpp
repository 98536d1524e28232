#include "exchange/ui/ImportSourcePage.h"
#include "settings/Translation.h"

#include <QLabel>
#include <QVBoxLayout>

namespace exchange::ui {

namespace {

// Not built yet: says so and imports nothing.
class UnavailableAccessPage : public ImportSourcePage
{
public:
    explicit UnavailableAccessPage(QWidget *parent)
        : ImportSourcePage(parent)
    {
        auto *note =
            new QLabel(Tr("Importing from this kind of source is not available in this version."), this);
        note->setWordWrap(true);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(note);
        layout->addStretch(1);
    }
    QString fileFilter() const override { return QString(); }
    bool openFile(const QString &) override { return false; }
    bool canImport() const override { return false; }
    bool runImport() override { return false; }
};

} // namespace

ImportSourcePage *CreateAccessImportPage(catalog::CatalogSession &, TOrvikMcSettings &, QWidget *parent)
{
    return new UnavailableAccessPage(parent);
}

} // namespace exchange::ui
