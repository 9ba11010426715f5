#pragma once

// The saver's settings: REG_DWORD values in section "Config" of the
// application's registry profile. Every reader reads at the moment it needs a
// value, with the value's one default; nothing is cached.
struct SettingValue {
    const wchar_t* pszName;  // the registry value name
    int nDefault;            // what a missing value reads as
};

// Position of the dialog's hidden frequency bar, carried through unchanged.
constexpr SettingValue kSettingSpeed = {L"Speed", 100};
// Non-zero: snow falls on black rather than on the screen's picture.
constexpr SettingValue kSettingBlankScreen = {L"Blankscr", 0};
// Scales every new flake's velocity by 0.2 + 0.02 x value.
constexpr SettingValue kSettingStarSpeed = {L"Star Speed", 50};
// Sets the number of active flakes.
constexpr SettingValue kSettingStarNumber = {L"Star Number", 6};
// Never written; decides whether the dialog's first scroll repaints the preview.
constexpr SettingValue kSettingResolution = {L"Resolution", 10};

// The section that holds every setting.
constexpr const wchar_t* kSettingsSection = L"Config";

// The stored value, or the setting's default when none is stored or there is
// no application object.
int ReadSetting(const SettingValue& setting);
// Stores the value; a failure is not reported.
void WriteSetting(const SettingValue& setting, int nValue);
