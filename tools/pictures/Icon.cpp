#include "Icon.h"

namespace {

// Each size drawn pixel by pixel for its size: '.' lets the screen through,
// K black, G grey, S silver, N navy, W white.
// clang-format off
const char* const kIcon16[16] = {
    "................",
    "GGGGGGGGGGGGGGGG",
    "GNNNNNNNNNNNNNNG",
    "GNNNNNNNNNNNSSNG",
    "GNNNNNNNNNNNNNNG",
    "GKKKKKKKKKKKKKKG",
    "GKKWKKKKKKWKKKKG",
    "GKKKKKKKKKKKKKKG",
    "GKKKKKWKKKKKKWKG",
    "GKKKKKKKKKKKKKKG",
    "GKWKKKKKKWKKKKKG",
    "GKSWWWSKKKSWWWWG",
    "GWWWWWWSSWWWWWWG",
    "GWWWWWWWWWWWWWWG",
    "GGGGGGGGGGGGGGGG",
    "................",
};
// clang-format on

// clang-format off
const char* const kIcon32[32] = {
    "................................",
    "................................",
    ".GGGGGGGGGGGGGGGGGGGGGGGGGGGGGG.",
    ".GSSSSSSSSSSSSSSSSSSSSSSSSSSSSG.",
    ".GSNNNNNNNNNNNNNNNNNNNNNNNNNNSG.",
    ".GSNNNNNNNNNNNNNNNNNNSSSNSSSNSG.",
    ".GSNNNNNNNNNNNNNNNNNNSSSNSSSNSG.",
    ".GSNNNNNNNNNNNNNNNNNNSSSNSSSNSG.",
    ".GSNNNNNNNNNNNNNNNNNNNNNNNNNNSG.",
    ".GSSSSSSSSSSSSSSSSSSSSSSSSSSSSG.",
    ".GSKKKKKKKKKKKKKKKKKKKKKKKKKKSG.",
    ".GSKKKKKKKKKKKKWKKKKKKKKKKKKKSG.",
    ".GSKKKWKKWKKKKKKKKKSKKKKKKWKKSG.",
    ".GSKKKKKWWWKKKKKKKKKKKKKKKKKKSG.",
    ".GSKKKKKKWKKKKKKKKKKKKKKKKKKKSG.",
    ".GSKSKKKKKKKKKKKKKKKWKKKKKKKKSG.",
    ".GSKKKKKKKKKWKKKKKKKKKWKKKKSKSG.",
    ".GSKKKKKKKKKKKKSKKKKKWWWKKKKKSG.",
    ".GSKKKKKKKKKKKKKKKKKKKWKKKKKKSG.",
    ".GSKWKKKKKKKKKKKKKKKKKKKKKKKKSG.",
    ".GSKKKKKKKKKKKKKKWKKKKKKKWKKKSG.",
    ".GSKKKKKKKKKKSKKKKKKKKKKKKKKKSG.",
    ".GSKKKKKKWKKKKKKKKKKKKSWWWWSKSG.",
    ".GSKKSWWWWSKKKKKKKKKSWWWWWWWWSG.",
    ".GSSWWWWWWWWSKKKKKSWWWWWWWWWWSG.",
    ".GSWWWWWWWWWWWSKSWWWWWWWWWWWWSG.",
    ".GSWWWWWWWWWWWWWWWWWWWWWWWWWWSG.",
    ".GSWWWWWWWWWWWWWWWWWWWWWWWWWWSG.",
    ".GSSSSSSSSSSSSSSSSSSSSSSSSSSSSG.",
    ".GGGGGGGGGGGGGGGGGGGGGGGGGGGGGG.",
    "................................",
    "................................",
};
// clang-format on

EClassicColour ColourOf(char c) {
    switch (c) {
    case 'G': return kGrey;
    case 'S': return kSilver;
    case 'N': return kNavy;
    case 'W': return kWhite;
    default: return kBlack;
    }
}

CIconImage FromArt(const char* const* rows, int size) {
    CIconImage image(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const char c = rows[y][x];
            image.SetTransparent(x, y, c == '.');
            image.SetColour(x, y, c == '.' ? kBlack : ColourOf(c));
        }
    return image;
}

}  // namespace

CIconImage DrawIcon(int size) { return size == 16 ? FromArt(kIcon16, 16) : FromArt(kIcon32, 32); }

std::vector<std::uint8_t> IconFile() { return EncodeIcon({DrawIcon(16), DrawIcon(32)}); }
