#pragma once

#include <windows.h>

// Writes what the primary screen shows as a 24-bit BMP file at pszPath.
// False when the screen cannot be read or the file cannot be written.
bool SaveScreenshot(const wchar_t* pszPath);
