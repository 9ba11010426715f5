#pragma once

#include <cstddef>
#include <vector>

// The settings dialog's layout as plain numbers: where its controls go at a
// scale and how it gives up height to fit a work area. No platform header, so
// that the arithmetic is tested natively; the dialog's window code gathers the
// numbers (the template mapped at its font's base units, the frame, the work
// area) and moves the windows.

// A rectangle in pixels, edges as the platform's RECT holds them.
struct CLayoutRect {
    int left = 0, top = 0, right = 0, bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const CLayoutRect& other) const {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
    bool operator!=(const CLayoutRect& other) const { return !(*this == other); }
};

struct CLayoutSize {
    int cx = 0, cy = 0;

    bool operator==(const CLayoutSize& other) const { return cx == other.cx && cy == other.cy; }
    bool operator!=(const CLayoutSize& other) const { return !(*this == other); }
};

// What a control keeps when the layout gives up the space between controls.
enum class CControlKind {
    kShown,   // all of its height
    kHidden,  // nothing: it moves with its neighbours
    kGroup,   // its caption, one line of text at its top; what it frames keeps its own
};

struct CLayoutControl {
    CLayoutRect rect;
    CControlKind kind = CControlKind::kShown;
};

// Where the dialog's controls go: the client area's size and each control's
// rectangle in it, in template order, in pixels. Until the layout is fitted,
// the banner's rectangle is the frame the template gives it.
struct CSettingsLayout {
    CLayoutSize m_client;
    std::vector<CLayoutControl> m_aControls;
    std::size_t m_nBanner = 0;        // the banner picture's index in m_aControls
    std::size_t m_nPreviewPlace = 0;  // the preview placeholder's
    int m_nTextHeight = 0;            // a line of the dialog's font: a group's caption
};

// a × b / c rounded half away from zero, in 64 bits, as the platform's MulDiv;
// -1 for c 0 or a result beyond 32 bits.
int MulDivRounded(int a, int b, int c);

// The height of a font of nPointSize points at nDpi, as a font's logical
// height: negative, the character height without the leading.
int FontHeightForDpi(int nPointSize, int nDpi);

// Makes a layout taller than nMaxHeight no taller than that, if it can, in
// three steps, each only as far as the height still asks:
// 1. The banner gives up height, down to a quarter of its frame's, keeping
//    its proportions and centred in its frame; everything below it moves up.
// 2. The preview gives up height at its bottom, with the group around it,
//    down to nothing.
// 3. The space between the shown controls shrinks, every gap by the same
//    share, down to nothing: no shown control changes its height, none
//    moves past another, and a group keeps its caption and what it frames.
// Only heights and vertical places change.
void FitSettingsLayout(CSettingsLayout& layout, int nMaxHeight);

// The window's rectangle for a client area of this size, with a frame that
// adds frame to it, the window's top left at (nLeft, nTop).
CLayoutRect WindowRectFor(CLayoutSize client, CLayoutSize frame, int nLeft, int nTop);
