#include "DesktopWallpaper.h"

#include <shobjidl.h>

#include <cstring>
#include <cwchar>

#include "FullScreenGroup.h"
#include "winlib/ComPtr.h"

namespace {

WallpaperStyle StyleOfPosition(DESKTOP_WALLPAPER_POSITION position) {
    switch (position) {
    case DWPOS_TILE: return WallpaperStyle::Tile;
    case DWPOS_STRETCH: return WallpaperStyle::Stretch;
    case DWPOS_FIT: return WallpaperStyle::Fit;
    case DWPOS_FILL: return WallpaperStyle::Fill;
    case DWPOS_SPAN: return WallpaperStyle::Span;
    case DWPOS_CENTER:
    default: return WallpaperStyle::Center;
    }
}

// Each attached monitor's picture from the shell's object; false where the
// system has none (before Windows 8, and under Wine) or it lists no monitor.
bool ReadShellWallpaper(CDesktopWallpaper& wallpaper) {
    CComRef<IDesktopWallpaper> pWallpaper;
    if (FAILED(
            CoCreateInstance(CLSID_DesktopWallpaper, nullptr, CLSCTX_ALL, IID_IDesktopWallpaper, pWallpaper.AsOut())) ||
        !pWallpaper)
        return false;
    DESKTOP_WALLPAPER_POSITION position = DWPOS_FILL;
    if (FAILED(pWallpaper->GetPosition(&position))) return false;
    UINT nCount = 0;
    if (FAILED(pWallpaper->GetMonitorDevicePathCount(&nCount))) return false;
    // More than any machine has: a count beyond it is not believed.
    constexpr UINT kMostMonitors = 64;
    for (UINT i = 0; i < nCount && i < kMostMonitors; ++i) {
        CComString id;
        if (FAILED(pWallpaper->GetMonitorDevicePathAt(i, &id)) || !id.Get()) continue;
        CMonitorWallpaper monitor;
        // A monitor that is not attached has no rectangle.
        if (FAILED(pWallpaper->GetMonitorRECT(id.Get(), &monitor.m_rcMonitor)) || IsRectEmpty(&monitor.m_rcMonitor))
            continue;
        CComString path;
        if (SUCCEEDED(pWallpaper->GetWallpaper(id.Get(), &path))) monitor.m_strPath = path.Get() ? path.Get() : L"";
        monitor.m_style = StyleOfPosition(position);
        wallpaper.m_aMonitors.push_back(monitor);
    }
    return !wallpaper.m_aMonitors.empty();
}

// A number the registry holds as text (as the desktop's values are), or as a
// DWORD; nDefault where there is none.
long ReadDesktopNumber(HKEY hKey, const wchar_t* pszName, long nDefault) {
    wchar_t text[16] = {};
    DWORD dwType = 0;
    DWORD cbData = sizeof text - sizeof text[0];
    if (RegQueryValueExW(hKey, pszName, nullptr, &dwType, reinterpret_cast<BYTE*>(text), &cbData) != ERROR_SUCCESS)
        return nDefault;
    if (dwType == REG_DWORD && cbData == sizeof(DWORD)) {
        DWORD dwValue = 0;
        std::memcpy(&dwValue, text, sizeof dwValue);
        return static_cast<long>(dwValue);
    }
    if (dwType != REG_SZ) return nDefault;
    text[cbData / sizeof text[0]] = L'\0';
    wchar_t* pEnd = nullptr;
    const long nValue = std::wcstol(text, &pEnd, 10);
    return pEnd == text ? nDefault : nValue;
}

WallpaperStyle ReadRegistryStyle() {
    HKEY hKey = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, KEY_QUERY_VALUE, &hKey) != ERROR_SUCCESS)
        return WallpaperStyle::Center;
    const long nStyle = ReadDesktopNumber(hKey, L"WallpaperStyle", 0);
    const long nTile = ReadDesktopNumber(hKey, L"TileWallpaper", 0);
    RegCloseKey(hKey);
    return WallpaperStyleFromRegistry(nStyle, nTile);
}

}  // namespace

bool CDesktopWallpaper::HasPicture() const {
    for (const CMonitorWallpaper& monitor : m_aMonitors)
        if (!monitor.m_strPath.empty()) return true;
    return false;
}

CDesktopWallpaper ReadDesktopWallpaper() {
    CDesktopWallpaper wallpaper;
    if (ReadShellWallpaper(wallpaper)) return wallpaper;
    wallpaper.m_aMonitors.clear();
    wchar_t path[MAX_PATH + 1] = {};
    if (!SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, path, 0)) path[0] = L'\0';
    path[MAX_PATH] = L'\0';
    const WallpaperStyle style = ReadRegistryStyle();
    for (const RECT& rcMonitor : MonitorRects()) {
        CMonitorWallpaper monitor;
        monitor.m_rcMonitor = rcMonitor;
        monitor.m_strPath = path;
        monitor.m_style = style;
        wallpaper.m_aMonitors.push_back(monitor);
    }
    return wallpaper;
}

std::wstring ThreadDesktopName() {
    const HDESK hDesktop = GetThreadDesktop(GetCurrentThreadId());
    if (!hDesktop) return std::wstring();
    wchar_t name[256] = {};
    DWORD cbNeeded = 0;
    if (!GetUserObjectInformationW(hDesktop, UOI_NAME, name, sizeof name - sizeof name[0], &cbNeeded))
        return std::wstring();
    name[255] = L'\0';
    return name;
}

bool IsInteractiveDesktop(const std::wstring& strName) { return _wcsicmp(strName.c_str(), L"Default") == 0; }
