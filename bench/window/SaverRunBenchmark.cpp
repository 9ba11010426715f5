// Runs the full-screen saver as the program runs it: its own window, created
// over what the screen shows, on the platform's timer and a message loop of
// the program's kind. After a warm-up in fast-forward and a fifth of a second
// at the real rate it measures a stretch at the real rate and prints one line
// of figures: ticks per second, the tick and its three parts, presents per
// second and what a present blits, the CPU time of the process and of the X
// server (also per present), and the peak working set. Checks nothing.
//
//   saver_benchmark.exe STAR_NUMBER black|desktop WARMUP_S MEASURE_S [XSERVER_PID]
//
// "black" snows on what the screen capture under Wine gives on a bare X
// display; "desktop" first shows the sample desktop picture, white areas and
// all, so the capture holds snow to land on.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "ProcessTimes.h"
#include "config/SettingsTable.h"
#include "tools/desktop/DesktopPicture.h"
#include "window/FullScreenSnowWnd.h"
#include "winlib/WinApp.h"

namespace {

double Seconds(LONGLONG counts) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counts) / static_cast<double>(frequency.QuadPart);
}

LONGLONG Now() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

// The system's counter, run faster during the warm-up: flakes then cover in a
// few seconds the distance that takes minutes at the real rate. Afterwards it
// goes on at the real rate from where the fast part left it.
class CWarpTicks final : public CTickSource {
public:
    explicit CWarpTicks(std::uint32_t factor) : m_nFactor(factor), m_dwStart(::GetTickCount()) {}
    std::uint32_t GetTickCount() override {
        const std::uint32_t real = ::GetTickCount();
        if (m_bWarping) return m_dwStart + (real - m_dwStart) * m_nFactor;
        return m_dwEndOfWarp + (real - m_dwRealEndOfWarp);
    }
    void EndWarp() {
        m_dwEndOfWarp = GetTickCount();
        m_dwRealEndOfWarp = ::GetTickCount();
        m_bWarping = false;
    }

private:
    std::uint32_t m_nFactor;
    std::uint32_t m_dwStart;
    bool m_bWarping = true;
    std::uint32_t m_dwEndOfWarp = 0;
    std::uint32_t m_dwRealEndOfWarp = 0;
};

// The length of every part of one tick, and what its present showed.
struct TickTimes {
    double advance, step, present, whole;  // seconds; advance and step over all its steps
    int steps;                             // the steps it ran
    bool presented;                        // whether the tick showed the picture
    double rects, shownShare;              // blits, and the share of the picture they showed
};

// The full-screen saver, timing every part of every tick while recording
// into a list that outlives the window.
class CTimedSaverWnd final : public CFullScreenSnowWnd {
public:
    explicit CTimedSaverWnd(std::vector<TickTimes>& ticks) : m_ticks(ticks) {}
    void Record(bool bOn) { m_bRecording = bOn; }

protected:
    void OnTickPhase(TickPhase phase, const std::vector<PixelRect>* pShown) override {
        const LONGLONG now = Now();
        // A tick runs as many steps as its time calls for, each an advance
        // and a step: their parts add up.
        switch (phase) {
        case TickPhase::Begun:
            m_llBegun = now;
            m_llAdvance = m_llStep = 0;
            m_nSteps = 0;
            break;
        case TickPhase::Advanced: m_llAdvance += now - m_llLast; break;
        case TickPhase::Stepped:
            m_llStep += now - m_llLast;
            ++m_nSteps;
            break;
        case TickPhase::Presented: break;
        }
        const LONGLONG last = m_llLast;
        m_llLast = now;
        if (phase != TickPhase::Presented || !m_bRecording) return;
        double rects = 0, shownPixels = 0;
        if (pShown)
            for (const PixelRect& r : *pShown) {
                ++rects;
                shownPixels += static_cast<double>(r.right - r.left) * (r.bottom - r.top);
            }
        const double pixels = static_cast<double>(Picture().Width()) * Picture().Height();
        m_ticks.push_back({Seconds(m_llAdvance), Seconds(m_llStep), Seconds(now - last), Seconds(now - m_llBegun),
                           m_nSteps, pShown != nullptr, rects, pixels > 0 ? shownPixels / pixels : 0.0});
    }

private:
    std::vector<TickTimes>& m_ticks;  // not owned
    LONGLONG m_llBegun = 0;           // when the current tick began
    LONGLONG m_llLast = 0;            // when it reached its last phase
    LONGLONG m_llAdvance = 0;         // its advances so far
    LONGLONG m_llStep = 0;            // its steps so far
    int m_nSteps = 0;                 // how many
    bool m_bRecording = false;
};

// The median of a figure over the ticks, and the value that 90 % of them stay under.
struct Spread {
    double median, p90;
};
template <class Field>
Spread SpreadOf(const std::vector<TickTimes>& ticks, Field field) {
    std::vector<double> values;
    for (const TickTimes& t : ticks) values.push_back(field(t));
    if (values.empty()) return {0, 0};
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values[values.size() * 9 / 10]};
}

// User and system time of a Linux process from its /proc entry, which Wine
// shows on drive Z:; negative when it cannot be read.
double LinuxCpuSeconds(int pid) {
    if (pid <= 0) return -1;
    const std::string path = "Z:\\proc\\" + std::to_string(pid) + "\\stat";
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return -1;
    char text[1024] = {};
    const std::size_t n = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[n] = 0;
    // The fields after the command's closing parenthesis; utime and stime are the 12th and 13th.
    const char* p = std::strrchr(text, ')');
    if (!p) return -1;
    unsigned long long utime = 0, stime = 0;
    if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2) return -1;
    return (utime + stime) / 100.0;  // clock ticks of 10 ms
}

// The sample desktop over the whole screen, for the saver to capture.
class CDesktopBackdrop {
public:
    CDesktopBackdrop(int width, int height) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = &WndProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"SaverBenchmarkDesktop";
        RegisterClassW(&wc);
        m_hWnd = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                                 wc.hInstance, nullptr);
        UpdateWindow(m_hWnd);
        GdiFlush();
        // Until the picture has reached the display, where the capture reads it.
        const DWORD until = GetTickCount() + 500;
        while (GetTickCount() < until) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            Sleep(10);
        }
    }
    ~CDesktopBackdrop() { DestroyWindow(m_hWnd); }

private:
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message != WM_PAINT) return DefWindowProcW(hWnd, message, wParam, lParam);
        PAINTSTRUCT ps;
        const HDC hDC = BeginPaint(hWnd, &ps);
        RECT client;
        GetClientRect(hWnd, &client);
        PaintDesktopPicture(hDC, client.right, client.bottom);
        EndPaint(hWnd, &ps);
        return 0;
    }

    HWND m_hWnd;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: saver_benchmark STAR_NUMBER black|desktop WARMUP_S MEASURE_S [XSERVER_PID]\n");
        return 2;
    }
    const int starNumber = std::atoi(argv[1]);
    const bool desktop = std::string(argv[2]) == "desktop";
    const double warmupSeconds = std::atof(argv[3]);
    const double measureSeconds = std::atof(argv[4]);
    const int xServerPid = argc > 5 ? std::atoi(argv[5]) : 0;

    CWinApp app;
    app.SetRegistryKey(L"Olvenmark");
    WriteSetting(kSettingStarNumber, starNumber);
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);

    CDesktopBackdrop* pBackdrop = desktop ? new CDesktopBackdrop(width, height) : nullptr;

    CWarpTicks ticks(20);
    std::vector<TickTimes> recorded;
    auto* pSaver = new CTimedSaverWnd(recorded);
    pSaver->SetTickSource(&ticks);
    if (!pSaver->CreateFullScreen()) {
        std::fprintf(stderr, "saver_benchmark: no full-screen window\n");
        return 1;
    }
    const int flakes = pSaver->Scene().ActiveFlakes();  // 0 until the first paint, so read again below
    const int refreshRate = pSaver->RefreshRate();

    // The program's own loop, with a look at the clock after every message:
    // the warm-up, a short stretch at the real rate, the measured stretch.
    // The first tick after the warm-up still owes the fast part's steps, the
    // most a tick runs; it overruns a few turns of the timer, which are lost,
    // and a tick or two after it catch up on those. Measured, they would take
    // a few ticks from every run's count, which a saver started at the real
    // rate never loses.
    constexpr double kSettleSeconds = 0.2;
    enum class Phase { WarmingUp, Settling, Measuring, Done };
    Phase phase = Phase::WarmingUp;
    const LONGLONG start = Now();
    LONGLONG settleStart = 0, measureStart = 0;
    double cpuStart = 0, xServerStart = 0;
    double cpuSeconds = 0, xServerSeconds = -1, wallSeconds = 0;
    long long presentsStart = 0, presents = 0;
    int activeFlakes = flakes;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        if (phase == Phase::WarmingUp && Seconds(Now() - start) >= warmupSeconds) {
            ticks.EndWarp();
            // From here on the ticks are real time, and held to it as the saver's are.
            pSaver->SetRealTimeQuery(PerformanceCounterMicroseconds);
            phase = Phase::Settling;
            settleStart = Now();
        } else if (phase == Phase::Settling && Seconds(Now() - settleStart) >= kSettleSeconds) {
            phase = Phase::Measuring;
            pSaver->Record(true);
            measureStart = Now();
            cpuStart = ProcessCpuSeconds();
            xServerStart = LinuxCpuSeconds(xServerPid);
            presentsStart = pSaver->Presents();
        } else if (phase == Phase::Measuring && Seconds(Now() - measureStart) >= measureSeconds) {
            phase = Phase::Done;
            pSaver->Record(false);
            wallSeconds = Seconds(Now() - measureStart);
            cpuSeconds = ProcessCpuSeconds() - cpuStart;
            const double xServerEnd = LinuxCpuSeconds(xServerPid);
            if (xServerStart >= 0 && xServerEnd >= 0) xServerSeconds = xServerEnd - xServerStart;
            activeFlakes = pSaver->Scene().ActiveFlakes();
            presents = pSaver->Presents() - presentsStart;
            // Posts the quit message; the object deletes itself, and no message after it touches it.
            pSaver->DestroyWindow();
        }
    }
    delete pBackdrop;

    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);

    long long steps = 0;
    for (const TickTimes& t : recorded) steps += t.steps;
    const Spread whole = SpreadOf(recorded, [](const TickTimes& t) { return t.whole * 1000; });
    const Spread advance = SpreadOf(recorded, [](const TickTimes& t) { return t.advance * 1000; });
    const Spread step = SpreadOf(recorded, [](const TickTimes& t) { return t.step * 1000; });
    // What a present costs and shows, over the ticks that presented.
    std::vector<TickTimes> presenting;
    std::copy_if(recorded.begin(), recorded.end(), std::back_inserter(presenting),
                 [](const TickTimes& t) { return t.presented; });
    const Spread present = SpreadOf(presenting, [](const TickTimes& t) { return t.present * 1000; });
    const Spread rects = SpreadOf(presenting, [](const TickTimes& t) { return t.rects; });
    const Spread shown = SpreadOf(presenting, [](const TickTimes& t) { return t.shownShare * 100; });
    // One line, fields separated by spaces, for the script to lay out.
    std::printf(
        "size=%dx%d star=%d picture=%s flakes=%d ticks_per_s=%.1f steps_per_s=%.1f tick_ms=%.2f tick_p90_ms=%.2f "
        "advance_ms=%.2f step_ms=%.2f present_ms=%.2f refresh_hz=%d presents_per_s=%.1f blits=%.0f shown_pct=%.0f "
        "cpu_pct=%.1f xserver_pct=%.1f xserver_ms_per_present=%.2f peak_ws_mb=%.1f\n",
        width, height, starNumber, desktop ? "desktop" : "black", activeFlakes,
        wallSeconds > 0 ? recorded.size() / wallSeconds : 0.0, wallSeconds > 0 ? steps / wallSeconds : 0.0,
        whole.median, whole.p90, advance.median, step.median, present.median, refreshRate,
        wallSeconds > 0 ? presents / wallSeconds : 0.0, rects.median, shown.median,
        wallSeconds > 0 ? 100 * cpuSeconds / wallSeconds : 0.0,
        xServerSeconds >= 0 && wallSeconds > 0 ? 100 * xServerSeconds / wallSeconds : -1.0,
        xServerSeconds >= 0 && presents > 0 ? 1000 * xServerSeconds / presents : -1.0,
        memory.PeakWorkingSetSize / (1024.0 * 1024.0));

    RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software\\Olvenmark\\" + app.AppName()).c_str());
    return 0;
}
