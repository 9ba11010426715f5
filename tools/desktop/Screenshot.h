#pragma once

#include <windows.h>

// The virtual screen: every monitor; the primary screen when there is one.
RECT VirtualScreen();

// Writes what the virtual screen shows as a 24-bit BMP file at pszPath.
// False when the screen cannot be read or the file cannot be written.
bool SaveScreenshot(const wchar_t* pszPath);
