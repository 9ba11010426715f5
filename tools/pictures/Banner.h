#pragma once

#include <cstdint>
#include <vector>

#include "PictureFiles.h"

// The settings dialog's banner, 500 x 250: a snowy night with a moon, pines
// and a cabin with lit windows, as the bytes of an 8-bit bitmap file.
std::vector<std::uint8_t> BannerFile();
