#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "snow/Flake.h"
#include "snow/PixelSurface.h"
#include "snow/SceneBuffers.h"

// Random draws given by the test, in order. Running out is a test failure.
class CScriptedRandom final : public CRandomSource {
public:
    CScriptedRandom() = default;
    CScriptedRandom(std::initializer_list<int> draws) : m_draws(draws) {}

    void Append(std::initializer_list<int> draws) { m_draws.insert(m_draws.end(), draws); }
    int Next() override {
        if (m_nNext >= m_draws.size()) {
            ADD_FAILURE() << "more random draws than the test scripted (" << m_draws.size() << ")";
            return 0;
        }
        return m_draws[m_nNext++];
    }
    std::size_t Left() const { return m_draws.size() - m_nNext; }

private:
    std::vector<int> m_draws;
    std::size_t m_nNext = 0;
};

// 64-bit FNV-1a, fed value by value: a result pinned in a few digits.
class CHash {
public:
    void Add(const void* p, std::size_t n) {
        const unsigned char* bytes = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) m_nValue = (m_nValue ^ bytes[i]) * 0x100000001B3ull;
    }
    template <class T>
    void Add(const T& value) {
        Add(&value, sizeof value);
    }
    std::uint64_t Value() const { return m_nValue; }

private:
    std::uint64_t m_nValue = 0xCBF29CE484222325ull;
};

// Draws that give each shape from a flake's first random draw.
constexpr int kDotDraw = 0;
constexpr int kPlusDraw = 7282;
constexpr int kBallDraw = 25486;

inline int ShapeDraw(int shape) {
    return shape == FlakeShape::Ball ? kBallDraw : shape == FlakeShape::Plus ? kPlusDraw : kDotDraw;
}

// A flake of the given shape, constructed from scripted draws, then placed at
// the given pixel with nothing drawn and no velocity; the test sets the rest.
inline CFlake MakeFlake(int shape, int px = 0, int py = 0) {
    CScriptedRandom random{ShapeDraw(shape), 0, 0};
    CFlake flake(random, 50);
    flake.m_nShape = shape;
    flake.m_x = 0.0;
    flake.m_y = 0.0;
    flake.m_prevX = 0.0;
    flake.m_prevY = 0.0;
    flake.m_px = px;
    flake.m_py = py;
    flake.m_vx = 0.0;
    flake.m_vy = 0.0;
    return flake;
}

// Colours of the text scenes: '#' is white, '~' nearly white (one channel at
// 254), anything else a blue-grey picture colour.
constexpr PixelColor kPictureColor = 0x00806040;
constexpr PixelColor kNearlyWhite = 0x00FEFFFF;

inline PixelColor ColorOfChar(char c) {
    switch (c) {
    case '#': return kSnowWhite;
    case '~': return kNearlyWhite;
    default: return kPictureColor;
    }
}

// A scene drawn as text, one string a row: the surface shows the picture and
// the background snapshot holds it, as after the capture of a first paint.
struct TextScene {
    explicit TextScene(const std::vector<std::string>& rows)
        : surface(rows.empty() ? 0 : static_cast<int>(rows[0].size()), static_cast<int>(rows.size())) {
        scene.Create(surface.Width(), surface.Height());
        for (int y = 0; y < surface.Height(); ++y)
            for (int x = 0; x < surface.Width(); ++x) {
                const PixelColor c = ColorOfChar(rows[y][x]);
                surface.SetPixelV(x, y, c);
                scene.SetBackground(x, y, c);
            }
    }
    TextScene(int width, int height, PixelColor fill) : surface(width, height, fill) {
        scene.Create(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) scene.SetBackground(x, y, fill);
    }

    CMemorySurface surface;
    CSceneBuffers scene;
};

// A surface that records every write, in order.
class CRecordingSurface final : public CPixelSurface {
public:
    struct Write {
        int x, y;
        PixelColor c;
        bool operator==(const Write& o) const { return x == o.x && y == o.y && c == o.c; }
    };

    explicit CRecordingSurface(CPixelSurface& inner) : m_inner(inner) {}
    PixelColor GetPixel(int x, int y) const override { return m_inner.GetPixel(x, y); }
    void SetPixelV(int x, int y, PixelColor c) override {
        m_writes.push_back({x, y, c});
        m_inner.SetPixelV(x, y, c);
    }

    std::vector<Write> m_writes;

private:
    CPixelSurface& m_inner;
};

inline std::ostream& operator<<(std::ostream& os, const CRecordingSurface::Write& w) {
    return os << "(" << w.x << ", " << w.y << ", 0x" << std::hex << w.c << std::dec << ")";
}
