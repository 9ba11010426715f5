// Times what the saver does on a real window under the platform: one tick
// (advance, step, present) with the in-memory picture and with drawing
// straight on the device context, the first paint, the construction of a
// full-screen window, and a registry read. Prints the figures; checks nothing.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "config/SettingsTable.h"
#include "snow/BitmapSurface.h"
#include "window/FullScreenSnowWnd.h"
#include "window/SnowWnd.h"
#include "winlib/WinApp.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// Simulated time, so that a warm-up of many seconds of snowfall takes a moment.
class CBenchTicks final : public CTickSource {
public:
    std::uint32_t GetTickCount() override { return m_dwNow; }
    std::uint32_t m_dwNow = 1000;
};

// A snow window that can be told to draw through its device contexts, as a
// window without the in-memory picture would.
class CMeasuredSnowWnd final : public CSnowWnd {
public:
    CMeasuredSnowWnd() : CSnowWnd(FALSE) {}
    using CSnowWnd::DrawThroughDeviceContext;
};

struct TickFigures {
    int flakes;
    double bitmapMs;
    double directMs;
};

// A window of width x height at the screen's top left, snowing for 20 s of
// simulated time in coarse ticks, then timed per 10 ms tick on both surfaces.
TickFigures TimeTicks(int width, int height, int starNumber, int directTicks) {
    WriteSetting(kSettingStarNumber, starNumber);
    CBenchTicks ticks;
    CMeasuredSnowWnd wnd;
    wnd.SetTickSource(&ticks);
    const RECT rect = {0, 0, width, height};
    wnd.Create(0, WS_POPUP | WS_VISIBLE, rect, nullptr);
    wnd.KillTimer(CSnowWnd::kTimerId);  // ticks come from here only
    wnd.UpdateWindow();
    Pump();
    auto tick = [&](std::uint32_t milliseconds) {
        ticks.m_dwNow += milliseconds;
        wnd.SendMessage(WM_TIMER, CSnowWnd::kTimerId);
    };
    for (int i = 0; i < 200; ++i) tick(100);

    auto timeTicks = [&](int count) {
        std::vector<double> times;
        for (int i = 0; i < count; ++i) {
            const Clock::time_point start = Clock::now();
            tick(10);
            times.push_back(MillisecondsSince(start));
        }
        return Median(times);
    };
    TickFigures figures = {wnd.ActiveFlakes(), 0, 0};
    figures.bitmapMs = timeTicks(101);
    // The window shows what the picture held, so the device context goes on from there.
    wnd.DrawThroughDeviceContext(TRUE);
    figures.directMs = timeTicks(directTicks);
    wnd.DestroyWindow();
    Pump();
    return figures;
}

}  // namespace

int main() {
    CWinApp app;
    app.SetRegistryKey(L"Olvenmark");
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    std::printf("screen %d x %d\n\n", screenWidth, screenHeight);

    // Construction and creation of the full-screen window, and its first paint.
    WriteSetting(kSettingStarNumber, 6);
    Clock::time_point start = Clock::now();
    CFullScreenSnowWnd* pSaver = new CFullScreenSnowWnd;
    const double constructMs = MillisecondsSince(start);
    const int capacity = pSaver->Capacity();
    start = Clock::now();
    pSaver->CreateFullScreen();
    const double createMs = MillisecondsSince(start);
    start = Clock::now();
    pSaver->UpdateWindow();
    const double firstPaintMs = MillisecondsSince(start);

    // On the window: the capture step through GetPixel, and the present part
    // of a tick, one blit of the whole picture.
    CSceneBuffers scene;
    scene.Create(screenWidth, screenHeight);
    double getPixelCaptureMs = 0;
    std::vector<double> presents;
    {
        CClientDC windowDc(pSaver);
        const CDeviceSurface windowSurface(windowDc);
        start = Clock::now();
        CaptureBackground<CPixelSurface>(scene, windowSurface);
        getPixelCaptureMs = MillisecondsSince(start);

        CSceneBitmap bitmap;
        bitmap.Create(screenWidth, screenHeight);
        const RECT screen = {0, 0, screenWidth, screenHeight};
        for (int i = 0; i < 21; ++i) {
            start = Clock::now();
            bitmap.Present(windowDc, screen);
            GdiFlush();
            presents.push_back(MillisecondsSince(start));
        }
    }
    pSaver->DestroyWindow();
    Pump();

    // The capture step from the in-memory picture.
    std::vector<std::uint32_t> bits(static_cast<std::size_t>(screenWidth) * screenHeight, 0x00336699);
    const CBitmapSurface picture(bits.data(), screenWidth, screenHeight, screenWidth);
    std::vector<double> captures;
    for (int i = 0; i < 11; ++i) {
        start = Clock::now();
        CaptureBackground(scene, picture);
        captures.push_back(MillisecondsSince(start));
    }

    // What reading "Star Speed" once per velocity component of every flake would cost.
    const int reads = 1000;
    start = Clock::now();
    for (int i = 0; i < reads; ++i) ReadSetting(kSettingStarSpeed);
    const double readUs = MillisecondsSince(start) * 1000 / reads;

    const TickFigures small = TimeTicks(std::min(1024, screenWidth), std::min(768, screenHeight), 6, 11);
    const TickFigures full = TimeTicks(screenWidth, screenHeight, 100, 3);

    std::printf("one tick (advance, step, present), median:\n");
    std::printf("  %-28s %12s %12s\n", "", "in memory", "direct DC");
    std::printf("  %6d flakes on %4d x %-4d  %9.2f ms %9.1f ms\n", small.flakes, std::min(1024, screenWidth),
                std::min(768, screenHeight), small.bitmapMs, small.directMs);
    std::printf("  %6d flakes on %4d x %-4d  %9.2f ms %9.1f ms\n", full.flakes, screenWidth, screenHeight,
                full.bitmapMs, full.directMs);
    std::printf("  of which the present, one blit of %d x %d: %.2f ms\n\n", screenWidth, screenHeight,
                Median(presents));
    std::printf("first paint of the full-screen window: %.2f ms\n", firstPaintMs);
    std::printf("  capture step from the in-memory picture: %.2f ms (median of 11)\n", Median(captures));
    std::printf("  capture step through GetPixel:           %.0f ms\n", getPixelCaptureMs);
    std::printf("full-screen window with %d flakes: constructed in %.2f ms, created in %.2f ms\n", capacity,
                constructMs, createMs);
    std::printf("registry read: %.0f us; two per flake would take %.1f s at this capacity\n", readUs,
                readUs * 2 * capacity / 1e6);

    RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software\\Olvenmark\\" + app.AppName()).c_str());
    return 0;
}
