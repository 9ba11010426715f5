#pragma once

#include <windows.h>

// A position in pixels.
struct CPoint : POINT {
    CPoint() : POINT{0, 0} {}
    CPoint(LONG nX, LONG nY) : POINT{nX, nY} {}
    bool operator==(const CPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const CPoint& other) const { return !(*this == other); }
};
