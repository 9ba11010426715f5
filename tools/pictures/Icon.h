#pragma once

#include "PictureFiles.h"

// The program's icon at 16 or 32 pixels: a small window with a navy title
// bar, a thin frame and a black client area where flakes fall onto a drift.
CIconImage DrawIcon(int size);

// Both sizes, 16 then 32, as the bytes of an icon file.
std::vector<std::uint8_t> IconFile();
