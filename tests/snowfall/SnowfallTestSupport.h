#pragma once

#include <cstdint>
#include <vector>

#include "tests/snow/SnowTestSupport.h"
#include "tools/snowfall/Snowfall.h"

constexpr std::uint32_t kWhitePixel = 0x00FFFFFF;
constexpr std::uint32_t kBlackPixel = 0x00000000;

// A desktop of a few colours: a dark sky, two white windows at different
// heights, one with a grey title bar, and a white strip along the bottom.
inline CPicture TestPicture(int width, int height) {
    CPicture picture;
    picture.m_nWidth = width;
    picture.m_nHeight = height;
    picture.m_pixels.assign(static_cast<std::size_t>(width) * height, 0x00203050);
    const auto fill = [&](int left, int top, int right, int bottom, std::uint32_t pixel) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) picture.m_pixels[static_cast<std::size_t>(y) * width + x] = pixel;
    };
    fill(width / 10, height / 5, width / 2, height * 3 / 5, kWhitePixel);
    fill(width / 10, height / 5 - 12, width / 2, height / 5, 0x00808890);
    fill(width * 3 / 5, height * 2 / 5, width * 9 / 10, height * 4 / 5, kWhitePixel);
    fill(0, height - 20, width, height, kWhitePixel);
    return picture;
}

// What the renderer's snowfall shows after each number of ticks in `ticks`
// (ascending), from its first paint on.
inline std::vector<CPicture> SnowfallPictures(const CPicture& picture, const CSnowfallSettings& settings,
                                              const std::vector<int>& ticks) {
    CSnowfall snowfall(picture, settings);
    snowfall.Paint();
    std::vector<CPicture> pictures;
    for (int until : ticks) {
        while (snowfall.Ticks() < until) snowfall.Tick();
        pictures.push_back(snowfall.Picture());
    }
    return pictures;
}

// The hash of what a picture shows.
inline std::uint64_t PictureHash(const CPicture& picture) {
    CHash hash;
    hash.Add(picture.m_pixels.data(), picture.m_pixels.size() * sizeof picture.m_pixels[0]);
    return hash.Value();
}
