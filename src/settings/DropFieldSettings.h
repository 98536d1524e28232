#pragma once

#include "settings/SettingsBase.h"
#include "settings/SettingsFile.h"

// The drop-down value lists of the movie editor, in file order. Each is a run
// of child elements of DropValues named after the list, with attribute Value.
enum class DropList {
    MediaFormat,
    Media,
    Genre,
    Subtitle,
    ReleaseGroup,
    ReleaseType,
    Dub,
    Cover,
    Country,
    Language,
    Source,
    Tag,
    Lookup1,
    Lookup2,
    Count
};

const char *DropListName(DropList list);

class TDropLastValues : public TSettingsBase
{
public:
    TSettingsList List(DropList list) const { return TSettingsList(Element(), DropListName(list), "Value"); }
};

class TDropFieldRoot : public TSettingsBase
{
public:
    std::unique_ptr<TDropLastValues> DropValues;

protected:
    void DefineSection() override;
    void ReleaseSection() override;
};

// AppFolder + "DropFields.xml".
class TDropFieldSettings : public TSettingsFile
{
public:
    static constexpr const char *kFileName = "DropFields.xml";

    explicit TDropFieldSettings(const QString &fileName);
    ~TDropFieldSettings() override;

    void Load(const QString &fileName = QString()) override;

    TDropLastValues &DropValues() { return *m_root->DropValues; }

private:
    std::unique_ptr<TDropFieldRoot> m_root;
};
