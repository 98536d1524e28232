/*
 * Maps each DropList value to the element name of its value list, builds the DropValues child
 * section under the root, and loads the drop-down file. Loading reads the file and readies its
 * root element, then attaches a new section tree to it.
 */
#include "settings/DropFieldSettings.h"

#include "settings/AppInfo.h"
#include "settings/ProgramSettings.h"

namespace {

constexpr const char *kListNames[] = {
    "MediaFormat", "Media",   "Genre",    "Subtitle", "ReleaseGroup", "ReleaseType", "Dub",
    "Cover",       "Country", "Language", "Source",   "Tag",          "Lookup1",     "Lookup2",
};
// A list added to DropList without a name here stops the build, instead of indexing past the
// table.
static_assert(std::size(kListNames) == static_cast<size_t>(DropList::Count));

} // namespace

const char *DropListName(DropList list)
{
    return kListNames[static_cast<size_t>(list)];
}

void TDropFieldRoot::DefineSection()
{
    DropValues = MakeChild<TDropLastValues>("DropValues");
}

void TDropFieldRoot::ReleaseSection()
{
    DropValues.reset();
}

TDropFieldSettings::TDropFieldSettings(const QString &fileName)
    : TSettingsFile(fileName)
{
    Load();
}

TDropFieldSettings::~TDropFieldSettings() = default;

void TDropFieldSettings::Load(const QString &fileName)
{
    // The old section tree is dropped before the file is read again, so no section outlives the
    // document it was attached to.
    m_root.reset();
    TSettingsFile::Load(fileName);
    PrepareRoot(TOrvikMcSettings::kRootName, ProgramVersion());
    m_root = std::make_unique<TDropFieldRoot>();
    m_root->Attach(RootElement());
}
