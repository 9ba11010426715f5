#include "SettingsTable.h"

#include "winlib/WinApp.h"

int ReadSetting(const SettingValue& setting) {
    CWinApp* pApp = AfxGetApp();
    return pApp ? pApp->GetProfileInt(kSettingsSection, setting.pszName, setting.nDefault) : setting.nDefault;
}

void WriteSetting(const SettingValue& setting, int nValue) {
    if (CWinApp* pApp = AfxGetApp()) pApp->WriteProfileInt(kSettingsSection, setting.pszName, nValue);
}
