#include "Snowfall.h"

#include <utility>

#include "config/SettingsTable.h"
#include "snow/BitmapSurface.h"
#include "snow/FlakeBudget.h"

CSnowfallSettings::CSnowfallSettings()
    : m_nStarSpeed(kSettingStarSpeed.nDefault),
      m_nStarNumber(kSettingStarNumber.nDefault),
      m_bBlankScreen(kSettingBlankScreen.nDefault != 0),
      m_nSeed(1) {}

CSnowfall::CSnowfall(CPicture picture, const CSnowfallSettings& settings)
    : m_picture(std::move(picture)),
      m_settings(settings),
      m_random(settings.m_nSeed),
      m_scene(FlakeCapacity(m_picture.m_nWidth, m_picture.m_nHeight), settings.m_nStarSpeed, m_random) {}

void CSnowfall::Paint() {
    const int width = m_picture.m_nWidth, height = m_picture.m_nHeight;
    CBitmapSurface surface(m_picture.m_pixels.data(), width, height, width);
    m_scene.SetUp(surface, width, height, m_settings.m_bBlankScreen, m_settings.m_nStarNumber);
    m_scene.Step(surface, m_random);
}

void CSnowfall::Tick() {
    CBitmapSurface surface(m_picture.m_pixels.data(), m_picture.m_nWidth, m_picture.m_nHeight, m_picture.m_nWidth);
    m_dwNow += kTickMilliseconds;
    m_scene.Tick(m_dwNow, surface, m_random);
    ++m_nTicks;
}
