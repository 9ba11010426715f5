#pragma once

#include <cstddef>
#include <cstdint>

#include "ChangedCells.h"
#include "PixelSurface.h"

// A surface over 32-bit pixels that the caller owns: rows top-down, `stride`
// pixels apart, each pixel held as 0x00RRGGBB (blue in the low byte), as the
// platform's 32-bit bitmaps hold them. Reads and writes are limited to a clip
// rectangle, which is the whole bitmap unless set. Final, and its pixel calls
// are inline, so code written for this type reaches the bits without a call.
// Releases nothing when destroyed: the bits stay the caller's, and so do the
// cells that record its writes.
class CBitmapSurface final : public CPixelSurface {
public:
    // A null `bits`, a size that is not positive or a stride shorter than a
    // row gives an empty surface: every read is kInvalidPixel.
    CBitmapSurface(std::uint32_t* bits, int width, int height, int stride);

    // Limits reads and writes to [left, right) x [top, bottom), intersected with the bitmap.
    void SetClip(int left, int top, int right, int bottom);
    void ResetClip();  // the whole bitmap
    // From now on every pixel written is marked in cells, which must be of the
    // bitmap's size; null marks nothing.
    void TrackChanges(CChangedCells* pCells) { m_pChanges = pCells; }

    // kInvalidPixel outside the clip; the top byte of a stored pixel is ignored.
    PixelColor GetPixel(int x, int y) const override {
        return InClip(x, y) ? ToPixelColor(m_pBits[Index(x, y)]) : kInvalidPixel;
    }
    // Ignored outside the clip; the pixel's top byte becomes 0, whatever c holds there.
    void SetPixelV(int x, int y, PixelColor c) override {
        if (!InClip(x, y)) return;
        m_pBits[Index(x, y)] = ToBitmapPixel(c);
        if (m_pChanges) m_pChanges->Mark(x, y);
    }
    // Whether every pixel no more than `reach` (not negative) from (x, y) lies
    // in the clip; in ints that cannot overflow, as CSceneBuffers::ReachOfSquare.
    bool ClipHoldsSquare(int x, int y, int reach) const {
        return x >= m_nClipLeft && x - m_nClipLeft >= reach && x < m_nClipRight - reach && y >= m_nClipTop &&
               y - m_nClipTop >= reach && y < m_nClipBottom - reach;
    }
    // SetPixelV of a pixel known to lie in the clip, for a square that
    // ClipHoldsSquare found whole; MarkSquareWritten then records the writes.
    void SetPixelInClip(int x, int y, PixelColor c) { m_pBits[Index(x, y)] = ToBitmapPixel(c); }
    // The stored pixel of (x, y) in the clip, and the step to the row below,
    // for a pass that reaches a square's pixels from its centre's.
    std::uint32_t& PixelInClip(int x, int y) { return m_pBits[Index(x, y)]; }
    std::ptrdiff_t Stride() const { return m_nStride; }
    void MarkSquareWritten(int x, int y, int reach) {
        if (m_pChanges) m_pChanges->MarkSquare(x, y, reach);
    }
    // Every pixel of [left, right) x [top, bottom) inside the clip becomes c.
    void FillRect(int left, int top, int right, int bottom, PixelColor c) override;

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

    // Its pixels lie in memory: the snow reads them in bulk and prefetches them.
    static constexpr bool kPixelsInMemory = true;
    // Row y as `count` colours from column 0 on, in bulk: what GetPixel gives
    // for each, kInvalidPixel outside the clip.
    void ReadRow(int y, PixelColor* cells, int count) const;
    // As CSceneBuffers::Prefetch, for the pixels of the span that lie in the clip.
    void Prefetch(int left, int top, int right, int bottom) const;

    // The clip as it stands, always within the bitmap; empty for an empty surface.
    int ClipLeft() const { return m_nClipLeft; }
    int ClipTop() const { return m_nClipTop; }
    int ClipRight() const { return m_nClipRight; }
    int ClipBottom() const { return m_nClipBottom; }

    // Swaps red and blue between the bitmap's 0x00RRGGBB and a PixelColor's 0x00BBGGRR.
    static PixelColor ToPixelColor(std::uint32_t pixel) {
#if defined(__GNUC__)
        // The bytes reversed, then the top one dropped: two instructions, in
        // every pixel the step restores and reads, where the masks take seven.
        return __builtin_bswap32(pixel) >> 8;
#else
        return ((pixel & 0xFFu) << 16) | (pixel & 0xFF00u) | ((pixel >> 16) & 0xFFu);
#endif
    }
    static std::uint32_t ToBitmapPixel(PixelColor c) { return ToPixelColor(c); }

private:
    bool InClip(int x, int y) const {
        return x >= m_nClipLeft && x < m_nClipRight && y >= m_nClipTop && y < m_nClipBottom;
    }
    std::ptrdiff_t Index(int x, int y) const { return static_cast<std::ptrdiff_t>(y) * m_nStride + x; }

    std::uint32_t* m_pBits;    // the caller's; null for an empty surface
    int m_nWidth;              // pixels; 0 for an empty surface
    int m_nHeight;             // pixels; 0 for an empty surface
    std::ptrdiff_t m_nStride;  // pixels from one row to the next
    int m_nClipLeft = 0;       // the clip, [left, right) x [top, bottom), within the bitmap
    int m_nClipTop = 0;
    int m_nClipRight = 0;
    int m_nClipBottom = 0;
    CChangedCells* m_pChanges = nullptr;  // not owned; null when writes are not tracked
};
