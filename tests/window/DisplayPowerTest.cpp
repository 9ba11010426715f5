// The full-screen saver while the display sleeps. Windows tells a window
// that registered for it by WM_POWERBROADCAST with a pointer to the setting's
// structure, which cannot come from another process; Wine sends none at all.
// So the tests send the notification in-process, as Windows lays it out.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "WindowTestSupport.h"

namespace {

// ---- The notification

constexpr GUID kConsoleDisplayState = {0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
constexpr GUID kMonitorPowerOn = {0x02731015, 0x4510, 0x4526, {0x99, 0xe6, 0xe5, 0xa1, 0x7e, 0xbd, 0x1a, 0xea}};
constexpr GUID kAcDcPowerSource = {0x5d3e9a59, 0xe9d5, 0x4b00, {0xa6, 0xbd, 0xff, 0x34, 0xff, 0x51, 0x65, 0x48}};

// The setting's structure with `length` bytes of data after its header, as
// the system lays it out.
LRESULT SendPowerSetting(HWND hWnd, const GUID& setting, const void* pData, DWORD length) {
    std::vector<unsigned char> buffer(offsetof(POWERBROADCAST_SETTING, Data) + length + 1);
    auto* pSetting = reinterpret_cast<POWERBROADCAST_SETTING*>(buffer.data());
    pSetting->PowerSetting = setting;
    pSetting->DataLength = length;
    std::memcpy(pSetting->Data, pData, length);
    return SendMessageW(hWnd, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, reinterpret_cast<LPARAM>(pSetting));
}

LRESULT SendDisplayState(HWND hWnd, const GUID& setting, DWORD state) {
    return SendPowerSetting(hWnd, setting, &state, sizeof state);
}

constexpr DWORD kOff = 0, kOn = 1, kDimmed = 2;

class DisplayPowerTest : public WindowTest {
protected:
    // A running full-screen window over the screen, its first paint done.
    HWND StartSaver() {
        m_record = DismissalRecord();
        m_pWnd = new CFullScreenProbe(&m_record);
        if (!m_pWnd->CreateFullScreen()) return nullptr;
        PumpMessages(20);
        return m_pWnd->m_hWnd;
    }
    bool ReachedDefault(UINT message) const {
        return std::count(m_record.defaults.begin(), m_record.defaults.end(), message) > 0;
    }
    // Serves messages until the window has had `count` more ticks; false
    // when they did not come within a bound far beyond the timer's period.
    bool TicksCome(int count) {
        const int until = m_record.nTimerMessages + count;
        const DWORD start = GetTickCount();
        while (m_record.nTimerMessages < until && GetTickCount() - start < 10000) PumpMessages(1);
        return m_record.nTimerMessages >= until;
    }
    // The ticks that arrive while the queue is served for this long.
    int TicksDuring(DWORD milliseconds) {
        const int before = m_record.nTimerMessages;
        PumpMessages(milliseconds);
        return m_record.nTimerMessages - before;
    }
    void TearDown() override {
        if (m_pWnd && !m_record.bDeleted) DestroyWindow(m_pWnd->m_hWnd);
        PumpMessages();
    }

    DismissalRecord m_record;
    CFullScreenProbe* m_pWnd = nullptr;
};

TEST_F(DisplayPowerTest, NoTickWhileTheDisplayIsOffAndTheyComeBackWithIt) {
    struct StateCase {
        const char* name;
        const GUID& setting;
        DWORD back;  // the state that ends the off
    };
    const StateCase kCases[] = {
        {"console display on", kConsoleDisplayState, kOn},
        {"console display dimmed", kConsoleDisplayState, kDimmed},
        {"monitor power on, the older setting", kMonitorPowerOn, kOn},
    };
    for (const StateCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const HWND hWnd = StartSaver();
        ASSERT_NE(nullptr, hWnd);
        EXPECT_TRUE(TicksCome(3)) << "no ticks before the display went off";
        EXPECT_EQ(TRUE, SendDisplayState(hWnd, c.setting, kOff));
        EXPECT_TRUE(m_pWnd->AnimationPaused());
        EXPECT_EQ(0, TicksDuring(300));
        // Off again changes nothing.
        SendDisplayState(hWnd, c.setting, kOff);
        EXPECT_EQ(0, TicksDuring(50));
        EXPECT_EQ(TRUE, SendDisplayState(hWnd, c.setting, c.back));
        EXPECT_FALSE(m_pWnd->AnimationPaused());
        EXPECT_TRUE(TicksCome(3)) << "no ticks after the display came back";
        EXPECT_FALSE(ReachedDefault(WM_POWERBROADCAST));
        DestroyWindow(hWnd);
        PumpMessages();
    }
}

TEST_F(DisplayPowerTest, WhatIsNoDisplayStateChangesNothing) {
    struct NotificationCase {
        const char* name;
        const GUID* setting;  // null: no structure at all
        DWORD length;
        DWORD value;
    };
    const NotificationCase kCases[] = {
        {"another setting", &kAcDcPowerSource, sizeof(DWORD), kOff},
        {"no data", &kConsoleDisplayState, 0, kOff},
        {"one byte", &kConsoleDisplayState, 1, kOff},
        {"eight bytes", &kConsoleDisplayState, 8, kOff},
        {"a state the console has not", &kConsoleDisplayState, sizeof(DWORD), 3},
        {"dimmed, which the older setting has not", &kMonitorPowerOn, sizeof(DWORD), kDimmed},
        {"no structure", nullptr, 0, 0},
    };
    for (const bool bOff : {false, true})
        for (const NotificationCase& c : kCases) {
            SCOPED_TRACE(testing::Message() << c.name << (bOff ? ", display off" : ", display on"));
            const HWND hWnd = StartSaver();
            ASSERT_NE(nullptr, hWnd);
            if (bOff) SendDisplayState(hWnd, kConsoleDisplayState, kOff);
            const DWORD data[2] = {c.value, 0};
            if (c.setting)
                SendPowerSetting(hWnd, *c.setting, data, c.length);
            else
                SendMessageW(hWnd, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, 0);
            EXPECT_EQ(bOff, m_pWnd->AnimationPaused());
            if (!bOff) {
                EXPECT_TRUE(TicksCome(2));
            }
            DestroyWindow(hWnd);
            PumpMessages();
        }
}

TEST_F(DisplayPowerTest, OtherPowerEventsGetDefaultProcessing) {
    const HWND hWnd = StartSaver();
    ASSERT_NE(nullptr, hWnd);
    SendMessageW(hWnd, WM_POWERBROADCAST, PBT_APMPOWERSTATUSCHANGE, 0);
    EXPECT_TRUE(ReachedDefault(WM_POWERBROADCAST));
    EXPECT_FALSE(m_pWnd->AnimationPaused());
}

TEST_F(DisplayPowerTest, InputEndsTheSaverWhileTheDisplayIsOff) {
    const SentMessage kCases[] = {
        {"key", WM_KEYDOWN, 'A', 0x001E0001},
        {"click", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)},
        {"mouse moved", WM_MOUSEMOVE, 0, MAKELPARAM(301, 200)},
    };
    for (const SentMessage& c : kCases) {
        SCOPED_TRACE(c.name);
        SetCursorPos(300, 200);
        const HWND hWnd = StartSaver();
        ASSERT_NE(nullptr, hWnd);
        SendMessageW(hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(300, 200));
        SendDisplayState(hWnd, kConsoleDisplayState, kOff);
        SendMessageW(hWnd, c.message, c.wParam, c.lParam);
        const PumpResult pump = PumpMessages();
        EXPECT_TRUE(m_record.bDeleted);
        EXPECT_TRUE(pump.bQuit);
        EXPECT_EQ(0, pump.nQuitCode);
    }
}

// Where the flakes are after a run of ticks from the test, with the display
// going off for an hour halfway, or staying on. The window is narrow, so it
// snows on black; the same seed before each run gives the same draws.
struct RunOutcome {
    std::vector<CFlake> flakes;
    int activeFlakes = 0;
};

RunOutcome RunWithTheDisplay(CFullScreenProbe& wnd, bool bOffForAnHour) {
    CManualTicks ticks(5000);
    wnd.SetTickSource(&ticks);
    RunOutcome outcome;
    if (!wnd.Create(WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE, MakeRect(0, 0, 640, 480), nullptr)) return outcome;
    wnd.KillTimer(CSnowWnd::kTimerId);  // ticks come from here only
    std::srand(4321);
    wnd.UpdateWindow();
    for (int tick = 0; tick < 400; ++tick) {
        if (bOffForAnHour && tick == 200) {
            SendDisplayState(wnd.m_hWnd, kConsoleDisplayState, kOff);
            ticks.m_dwNow += 3600 * 1000;
            // A tick on its way as the display went off.
            wnd.SendMessage(WM_TIMER, CSnowWnd::kTimerId);
            SendDisplayState(wnd.m_hWnd, kConsoleDisplayState, kOn);
            wnd.KillTimer(CSnowWnd::kTimerId);
        }
        ticks.m_dwNow += 20;
        wnd.SendMessage(WM_TIMER, CSnowWnd::kTimerId);
    }
    outcome.activeFlakes = wnd.Scene().ActiveFlakes();
    outcome.flakes.assign(wnd.Scene().Flakes(), wnd.Scene().Flakes() + wnd.Scene().Capacity());
    wnd.DestroyWindow();
    PumpMessages();
    return outcome;
}

bool SameFlake(const CFlake& a, const CFlake& b) {
    return a.m_x == b.m_x && a.m_y == b.m_y && a.m_vx == b.m_vx && a.m_vy == b.m_vy && a.m_nShape == b.m_nShape &&
           a.m_drawnX == b.m_drawnX && a.m_drawnY == b.m_drawnY && a.m_dwLastTick == b.m_dwLastTick &&
           a.m_bRespawn == b.m_bRespawn;
}

TEST_F(DisplayPowerTest, TheFlakesGoOnAsIfTheDisplayHadNeverBeenOff) {
    Store(kSettingStarSpeed, 100);
    DismissalRecord records[2];
    // The two windows' flakes are drawn at construction, which may seed the
    // draws with the current second: made again until both are made within one.
    CFullScreenProbe* pOff = nullptr;
    CFullScreenProbe* pOn = nullptr;
    for (int attempt = 0; attempt < 5; ++attempt) {
        delete pOff;
        delete pOn;
        std::srand(1234);
        pOff = new CFullScreenProbe(MakeRect(0, 0, 640, 480), nullptr, &records[0]);
        std::srand(1234);
        pOn = new CFullScreenProbe(MakeRect(0, 0, 640, 480), nullptr, &records[1]);
        if (std::equal(pOff->Scene().Flakes(), pOff->Scene().Flakes() + pOff->Scene().Capacity(), pOn->Scene().Flakes(),
                       SameFlake))
            break;
    }
    ASSERT_TRUE(std::equal(pOff->Scene().Flakes(), pOff->Scene().Flakes() + pOff->Scene().Capacity(),
                           pOn->Scene().Flakes(), SameFlake));

    const RunOutcome off = RunWithTheDisplay(*pOff, true);
    const RunOutcome on = RunWithTheDisplay(*pOn, false);
    ASSERT_GT(on.activeFlakes, 100);
    ASSERT_EQ(on.flakes.size(), off.flakes.size());
    int differ = 0;
    for (std::size_t i = 0; i < on.flakes.size(); ++i)
        if (!SameFlake(on.flakes[i], off.flakes[i])) {
            if (differ == 0) ADD_FAILURE() << "flake " << i << " is elsewhere";
            ++differ;
        }
    EXPECT_EQ(0, differ);
}

// What the window showed may be lost while the display is off: it shows its
// whole picture again, not only what the next tick changes.
TEST_F(DisplayPowerTest, TheWholeSceneIsShownAgainWhenTheDisplayIsBack) {
    const RECT screen = ScreenRect();
    CPictureWnd picture(screen, Pattern);
    const HWND hWnd = StartSaver();
    ASSERT_NE(nullptr, hWnd);
    ASSERT_TRUE(TicksCome(5));
    SendDisplayState(hWnd, kConsoleDisplayState, kOff);
    {
        CClientDC dc(m_pWnd);
        CBrush grey(RGB(90, 90, 90));
        dc.FillRect(&screen, &grey);
    }
    SendDisplayState(hWnd, kConsoleDisplayState, kOn);
    m_pWnd->KillTimer(CSnowWnd::kTimerId);  // nothing drawn after this
    EXPECT_EQ(0, ScreenMismatches(*m_pWnd, screen));
}

}  // namespace
