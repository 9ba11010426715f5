#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "WallpaperLayout.h"

// One monitor of the desktop and the picture the desktop shows on it.
struct CMonitorWallpaper {
    RECT m_rcMonitor = {0, 0, 0, 0};  // virtual-screen coordinates
    std::wstring m_strPath;           // the picture's file; empty for the background colour alone
    WallpaperStyle m_style = WallpaperStyle::Center;
};

// What the user's desktop shows beneath its windows, monitor by monitor.
struct CDesktopWallpaper {
    std::vector<CMonitorWallpaper> m_aMonitors;

    // Whether any monitor has a picture.
    bool HasPicture() const;
};

// Reads the wallpaper; called where the screen shows nothing of the desktop.
using WallpaperReader = std::function<CDesktopWallpaper()>;

// The user's wallpaper as the system gives it: each monitor's own from the
// shell's desktop wallpaper object where it has one (Windows 8 and later),
// else the one picture of SPI_GETDESKWALLPAPER with the registry's
// "WallpaperStyle" and "TileWallpaper" on every monitor. Uses COM: the
// calling thread has entered an apartment.
CDesktopWallpaper ReadDesktopWallpaper();

// The name of the desktop the calling thread is on; empty where it has none.
std::wstring ThreadDesktopName();

// Whether a desktop of this name shows the user's windows: the interactive
// one, "Default". A secure screen saver runs on "Screen-saver".
bool IsInteractiveDesktop(const std::wstring& strName);
