#include "SettingsLayout.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

void MoveDown(CLayoutRect& rect, int dy) {
    rect.top += dy;
    rect.bottom += dy;
}

// Step 1: the banner down to a quarter of its frame. Gives what it took.
int BannerGives(CSettingsLayout& layout, int nExcess) {
    CLayoutRect& banner = layout.m_aControls[layout.m_nBanner].rect;
    const CLayoutRect frame = banner;
    const int nFrameWidth = frame.Width();
    const int nFrameHeight = frame.Height();
    const int nGives = std::min(nExcess, nFrameHeight - nFrameHeight / 4);
    const int nHeight = nFrameHeight - nGives;
    const int nWidth = nFrameHeight > 0 ? MulDivRounded(nFrameWidth, nHeight, nFrameHeight) : 0;
    const int nLeft = frame.left + (nFrameWidth - nWidth) / 2;
    banner = {nLeft, frame.top, nLeft + nWidth, frame.top + nHeight};
    for (CLayoutControl& control : layout.m_aControls)
        if (control.rect.top >= frame.bottom) MoveDown(control.rect, -nGives);
    layout.m_client.cy -= nGives;
    return nGives;
}

// Step 2: the preview down to nothing, with the group around it.
int PreviewGives(CSettingsLayout& layout, int nExcess) {
    const CLayoutRect place = layout.m_aControls[layout.m_nPreviewPlace].rect;
    const int nGives = std::min(nExcess, place.Height());
    for (CLayoutControl& control : layout.m_aControls) {
        if (control.rect.top >= place.bottom)
            MoveDown(control.rect, -nGives);
        else if (control.rect.bottom >= place.bottom)
            control.rect.bottom -= nGives;
    }
    layout.m_client.cy -= nGives;
    return nGives;
}

// The rows of the client area that something shown keeps: sorted, apart.
std::vector<std::pair<int, int>> KeptRows(const CSettingsLayout& layout) {
    std::vector<std::pair<int, int>> rows;
    for (const CLayoutControl& control : layout.m_aControls) {
        int nTop = control.rect.top, nBottom = control.rect.bottom;
        if (control.kind == CControlKind::kHidden) continue;
        if (control.kind == CControlKind::kGroup) nBottom = std::min(nBottom, nTop + layout.m_nTextHeight);
        nTop = std::max(nTop, 0);
        nBottom = std::min(nBottom, layout.m_client.cy);
        if (nTop < nBottom) rows.emplace_back(nTop, nBottom);
    }
    std::sort(rows.begin(), rows.end());
    std::vector<std::pair<int, int>> merged;
    for (const auto& row : rows) {
        if (!merged.empty() && row.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, row.second);
        else
            merged.push_back(row);
    }
    return merged;
}

// The free rows above y: those of [0, y) that nothing shown keeps.
int FreeRowsAbove(const std::vector<std::pair<int, int>>& kept, int y) {
    int nFree = std::max(0, y);
    for (const auto& row : kept) nFree -= std::max(0, std::min(row.second, y) - row.first);
    return nFree;
}

// Step 3: every free row gives the same share. A row y moves up by the share
// of the free rows above it, so that what is kept moves as one and keeps its
// height, and nothing passes anything.
int GapsGive(CSettingsLayout& layout, int nExcess) {
    const std::vector<std::pair<int, int>> kept = KeptRows(layout);
    const int nFree = FreeRowsAbove(kept, layout.m_client.cy);
    if (nFree <= 0) return 0;
    const int nGives = std::min(nExcess, nFree);
    const auto moved = [&](int y) {
        const std::int64_t nAbove = FreeRowsAbove(kept, std::min(y, layout.m_client.cy));
        return y - static_cast<int>(nAbove * nGives / nFree);
    };
    for (CLayoutControl& control : layout.m_aControls) {
        control.rect.top = moved(control.rect.top);
        control.rect.bottom = moved(control.rect.bottom);
    }
    layout.m_client.cy -= nGives;
    return nGives;
}

}  // namespace

int MulDivRounded(int a, int b, int c) {
    if (c == 0) return -1;
    std::int64_t nProduct = static_cast<std::int64_t>(a) * b;
    std::int64_t nDivisor = c;
    if (nDivisor < 0) {
        nProduct = -nProduct;
        nDivisor = -nDivisor;
    }
    const std::int64_t nResult =
        nProduct >= 0 ? (nProduct + nDivisor / 2) / nDivisor : -((-nProduct + nDivisor / 2) / nDivisor);
    if (nResult > INT32_MAX || nResult < -INT32_MAX) return -1;
    return static_cast<int>(nResult);
}

int FontHeightForDpi(int nPointSize, int nDpi) { return -MulDivRounded(nPointSize, nDpi, 72); }

void FitSettingsLayout(CSettingsLayout& layout, int nMaxHeight) {
    int nExcess = layout.m_client.cy - nMaxHeight;
    if (nExcess <= 0 || layout.m_nBanner >= layout.m_aControls.size() ||
        layout.m_nPreviewPlace >= layout.m_aControls.size())
        return;
    nExcess -= BannerGives(layout, nExcess);
    if (nExcess > 0) nExcess -= PreviewGives(layout, nExcess);
    if (nExcess > 0) GapsGive(layout, nExcess);
}

CLayoutRect WindowRectFor(CLayoutSize client, CLayoutSize frame, int nLeft, int nTop) {
    return {nLeft, nTop, nLeft + client.cx + frame.cx, nTop + client.cy + frame.cy};
}
