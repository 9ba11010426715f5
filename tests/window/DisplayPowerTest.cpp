// The full-screen saver while the display sleeps, and while the power saver
// is on. Windows tells a window that registered for it by WM_POWERBROADCAST
// with a pointer to the setting's structure, which cannot come from another
// process; Wine sends none at all. So the tests send the notification
// in-process, laid out as Windows lays it out, from another thread, as the
// system sends it.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "WindowTestSupport.h"

namespace {

// ---- The notification

using documented::kAcDcPowerSource;
using documented::kConsoleDisplayState;
using documented::kDimmed;
using documented::kMonitorPowerOn;
using documented::kOff;
using documented::kOn;
using documented::kPowerSavingStatus;
using documented::kSessionDisplayStatus;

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
                SendFromAnotherThread(hWnd, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, 0);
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

// ---- Notifications that the system did not send

// How a test delivers a notification: only the system's way, a send from
// another thread, is one.
enum class Delivery { Posted, SentByThisThread, SentByAnotherThread };

const struct {
    const char* name;
    Delivery delivery;
} kDeliveries[] = {
    {"posted", Delivery::Posted},
    {"sent by the window's own thread", Delivery::SentByThisThread},
    {"sent by another thread", Delivery::SentByAnotherThread},
};

void Deliver(HWND hWnd, Delivery delivery, LPARAM lParam) {
    switch (delivery) {
    case Delivery::Posted:
        PostMessageW(hWnd, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, lParam);
        PumpMessages();
        break;
    case Delivery::SentByThisThread: SendMessageW(hWnd, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, lParam); break;
    case Delivery::SentByAnotherThread:
        SendFromAnotherThread(hWnd, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, lParam);
        break;
    }
}

// Two pages, the second of which cannot be read: a structure placed to end
// where the first does has whatever lies beyond it unreadable.
class CGuardedPages {
public:
    CGuardedPages() {
        SYSTEM_INFO info = {};
        GetSystemInfo(&info);
        m_nPage = info.dwPageSize;
        m_pBase = static_cast<unsigned char*>(VirtualAlloc(nullptr, 2 * m_nPage, MEM_COMMIT, PAGE_READWRITE));
        DWORD old = 0;
        if (m_pBase && !VirtualProtect(m_pBase + m_nPage, m_nPage, PAGE_NOACCESS, &old)) {
            VirtualFree(m_pBase, 0, MEM_RELEASE);
            m_pBase = nullptr;
        }
    }
    ~CGuardedPages() {
        if (m_pBase) VirtualFree(m_pBase, 0, MEM_RELEASE);
    }
    CGuardedPages(const CGuardedPages&) = delete;
    CGuardedPages& operator=(const CGuardedPages&) = delete;

    bool IsValid() const { return m_pBase != nullptr; }
    // The last `size` readable bytes.
    unsigned char* EndingAtTheGuard(std::size_t size) { return m_pBase + m_nPage - size; }
    // A structure of the console's display whose header ends `readableData`
    // bytes before the guard.
    LPARAM AtTheGuard(DWORD length, std::size_t readableData) {
        auto* pSetting = reinterpret_cast<POWERBROADCAST_SETTING*>(
            EndingAtTheGuard(offsetof(POWERBROADCAST_SETTING, Data) + readableData));
        pSetting->PowerSetting = kConsoleDisplayState;
        pSetting->DataLength = length;
        return reinterpret_cast<LPARAM>(pSetting);
    }
    // A structure with a DWORD of data at the start of the readable page, far
    // from the guard.
    LPARAM Sound(const GUID& setting, DWORD length, DWORD value) {
        auto* pSetting = reinterpret_cast<POWERBROADCAST_SETTING*>(m_pBase);
        pSetting->PowerSetting = setting;
        pSetting->DataLength = length;
        std::memcpy(pSetting->Data, &value, sizeof value);
        return reinterpret_cast<LPARAM>(pSetting);
    }

private:
    unsigned char* m_pBase = nullptr;
    std::size_t m_nPage = 0;
};

TEST_F(DisplayPowerTest, NoNotificationButTheSystemsWayAndReadableChangesAnything) {
    CGuardedPages pages;
    ASSERT_TRUE(pages.IsValid());
    struct MalformedCase {
        const char* name;
        std::function<LPARAM(DWORD state)> make;  // the lParam of a notification meant to say `state`
        bool bReadable;                           // a send from another thread takes it
    };
    const MalformedCase kCases[] = {
        {"a sound one", [&](DWORD state) { return pages.Sound(kConsoleDisplayState, sizeof(DWORD), state); }, true},
        {"null", [](DWORD) { return LPARAM(0); }, false},
        {"0x1", [](DWORD) { return LPARAM(0x1); }, false},
        {"0x12345678", [](DWORD) { return LPARAM(0x12345678); }, false},
        {"0xFFFFFFF0", [](DWORD) { return static_cast<LPARAM>(0xFFFFFFF0u); }, false},
        {"a header ending at an unreadable page",
         [&](DWORD) { return reinterpret_cast<LPARAM>(pages.EndingAtTheGuard(8)); }, false},
        {"data beyond the readable page", [&](DWORD) { return pages.AtTheGuard(sizeof(DWORD), 0); }, false},
        {"half the data beyond the readable page", [&](DWORD) { return pages.AtTheGuard(sizeof(DWORD), 2); }, false},
        {"a data length of 0xFFFFFFFF",
         [&](DWORD state) { return pages.Sound(kConsoleDisplayState, 0xFFFFFFFFu, state); }, false},
        {"a data length of 0x7FFFFFFF at the guard", [&](DWORD) { return pages.AtTheGuard(0x7FFFFFFF, 0); }, false},
        {"a value of 0xFFFFFFFF", [&](DWORD) { return pages.Sound(kConsoleDisplayState, sizeof(DWORD), 0xFFFFFFFFu); },
         false},
        {"a session value of 3", [&](DWORD) { return pages.Sound(kSessionDisplayStatus, sizeof(DWORD), 3); }, false},
        {"a power saver value of 2", [&](DWORD) { return pages.Sound(kPowerSavingStatus, sizeof(DWORD), 2); }, false},
    };
    for (const auto& delivery : kDeliveries)
        for (const MalformedCase& c : kCases)
            for (const bool bOffFirst : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << c.name << ", " << delivery.name << (bOffFirst ? ", display off" : ", display on"));
                const HWND hWnd = StartSaver();
                ASSERT_NE(nullptr, hWnd);
                if (bOffFirst) SendDisplayState(hWnd, kConsoleDisplayState, kOff);
                ASSERT_EQ(bOffFirst, m_pWnd->AnimationPaused());
                // Meant to turn the state over.
                Deliver(hWnd, delivery.delivery, c.make(bOffFirst ? kOn : kOff));
                const bool bTaken = c.bReadable && delivery.delivery == Delivery::SentByAnotherThread;
                EXPECT_EQ(bOffFirst != bTaken, m_pWnd->AnimationPaused());
                EXPECT_FALSE(m_record.bDeleted);
                DestroyWindow(hWnd);
                PumpMessages();
            }
}

// The reader alone, called as the window calls it: a fault here would end the
// test program, where a window's sent message may have it swallowed.
TEST(PowerReportTest, OnlyASoundStructureSaysAnything) {
    CGuardedPages pages;
    ASSERT_TRUE(pages.IsValid());
    using R = CPowerReport;
    struct ReadCase {
        const char* name;
        std::function<LPARAM()> make;
        R::Subject subject;
        bool bOn;
    };
    const ReadCase kCases[] = {
        {"console off", [&] { return pages.Sound(kConsoleDisplayState, 4, kOff); }, R::ConsoleDisplay, false},
        {"console on", [&] { return pages.Sound(kConsoleDisplayState, 4, kOn); }, R::ConsoleDisplay, true},
        {"console dimmed", [&] { return pages.Sound(kConsoleDisplayState, 4, kDimmed); }, R::ConsoleDisplay, true},
        {"older setting off", [&] { return pages.Sound(kMonitorPowerOn, 4, kOff); }, R::ConsoleDisplay, false},
        {"older setting on", [&] { return pages.Sound(kMonitorPowerOn, 4, kOn); }, R::ConsoleDisplay, true},
        {"session off", [&] { return pages.Sound(kSessionDisplayStatus, 4, kOff); }, R::SessionDisplay, false},
        {"session dimmed", [&] { return pages.Sound(kSessionDisplayStatus, 4, kDimmed); }, R::SessionDisplay, true},
        {"power saver on", [&] { return pages.Sound(kPowerSavingStatus, 4, 1); }, R::PowerSaving, true},
        {"power saver off", [&] { return pages.Sound(kPowerSavingStatus, 4, 0); }, R::PowerSaving, false},
        {"a whole DWORD just before the guard", [&] { return pages.AtTheGuard(4, 4); }, R::ConsoleDisplay, false},
        {"null", [] { return LPARAM(0); }, R::None, false},
        {"0x1", [] { return LPARAM(0x1); }, R::None, false},
        {"0x12345678", [] { return LPARAM(0x12345678); }, R::None, false},
        {"0xFFFFFFF0", [] { return static_cast<LPARAM>(0xFFFFFFF0u); }, R::None, false},
        {"the header cut by the guard", [&] { return reinterpret_cast<LPARAM>(pages.EndingAtTheGuard(8)); }, R::None,
         false},
        {"the data beyond the guard", [&] { return pages.AtTheGuard(4, 0); }, R::None, false},
        {"half the data beyond the guard", [&] { return pages.AtTheGuard(4, 2); }, R::None, false},
        {"a length of 0xFFFFFFFF", [&] { return pages.Sound(kConsoleDisplayState, 0xFFFFFFFFu, kOff); }, R::None,
         false},
        {"a length of 0", [&] { return pages.Sound(kConsoleDisplayState, 0, kOff); }, R::None, false},
        {"a length of 8", [&] { return pages.Sound(kConsoleDisplayState, 8, kOff); }, R::None, false},
        {"console 3", [&] { return pages.Sound(kConsoleDisplayState, 4, 3); }, R::None, false},
        {"console 0xFFFFFFFF", [&] { return pages.Sound(kConsoleDisplayState, 4, 0xFFFFFFFFu); }, R::None, false},
        {"older setting dimmed", [&] { return pages.Sound(kMonitorPowerOn, 4, kDimmed); }, R::None, false},
        {"session 0x80000000", [&] { return pages.Sound(kSessionDisplayStatus, 4, 0x80000000u); }, R::None, false},
        {"power saver 2", [&] { return pages.Sound(kPowerSavingStatus, 4, 2); }, R::None, false},
        {"another setting", [&] { return pages.Sound(kAcDcPowerSource, 4, kOff); }, R::None, false},
    };
    for (const ReadCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const CPowerReport report = ReadPowerReport(c.make());
        EXPECT_EQ(c.subject, report.subject);
        if (c.subject != R::None) {
            EXPECT_EQ(c.bOn, report.bOn);
        }
    }
}

// ---- The session's display and the power saver

TEST_F(DisplayPowerTest, EitherDisplayOffSleepsAndBothOnWake) {
    struct Step {
        const GUID& setting;
        DWORD state;
        bool bPaused;  // afterwards
    };
    struct SequenceCase {
        const char* name;
        std::vector<Step> steps;
    };
    const SequenceCase kCases[] = {
        {"the session's display off and on",
         {{kSessionDisplayStatus, kOff, true}, {kSessionDisplayStatus, kOn, false}}},
        {"the session's display dimmed still snows", {{kSessionDisplayStatus, kDimmed, false}}},
        {"the session off, then the console on: still off",
         {{kSessionDisplayStatus, kOff, true},
          {kConsoleDisplayState, kOn, true},
          {kSessionDisplayStatus, kDimmed, false}}},
        {"the console off, then the session on: still off",
         {{kConsoleDisplayState, kOff, true}, {kSessionDisplayStatus, kOn, true}, {kConsoleDisplayState, kOn, false}}},
        {"both off, one back: still off",
         {{kConsoleDisplayState, kOff, true},
          {kSessionDisplayStatus, kOff, true},
          {kConsoleDisplayState, kOn, true},
          {kSessionDisplayStatus, kOn, false}}},
        {"the older setting counts as the console's",
         {{kMonitorPowerOn, kOff, true}, {kSessionDisplayStatus, kOn, true}, {kMonitorPowerOn, kOn, false}}},
        {"the power saver sleeps nothing", {{kPowerSavingStatus, 1, false}, {kPowerSavingStatus, 0, false}}},
    };
    for (const SequenceCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const HWND hWnd = StartSaver();
        ASSERT_NE(nullptr, hWnd);
        int nStep = 0;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(testing::Message() << "step " << nStep++);
            SendDisplayState(hWnd, step.setting, step.state);
            EXPECT_EQ(step.bPaused, m_pWnd->AnimationPaused());
        }
        if (!m_pWnd->AnimationPaused()) {
            EXPECT_TRUE(TicksCome(2));
        } else {
            EXPECT_EQ(0, TicksDuring(100));
        }
        DestroyWindow(hWnd);
        PumpMessages();
    }
}

// A full-screen window that counts the ticks that stepped its flakes.
class CSteppingProbe : public CFullScreenProbe {
public:
    CSteppingProbe(DismissalRecord* pRecord, int* pSteps) : CFullScreenProbe(pRecord), m_pSteps(pSteps) {}

protected:
    void OnTickPhase(TickPhase phase, const std::vector<PixelRect>*) override {
        if (phase == TickPhase::Stepped) ++*m_pSteps;
    }

private:
    int* m_pSteps;  // outlives the window, which deletes itself
};

// What ticks every 10 ms of the flakes' own time for some seconds, driven by
// the test, did with the power saver on or off from the start.
struct PacedRun {
    long long nPresents = -1;
    int nSteps = 0;
    int nRate = 0;  // the rate the window presents at
};

PacedRun RunPaced(int seconds, bool bSaving) {
    PacedRun run;
    DismissalRecord record;
    auto* pWnd = new CSteppingProbe(&record, &run.nSteps);
    CManualTicks ticks(5000);
    pWnd->SetTickSource(&ticks);
    if (!pWnd->Create(WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE, MakeRect(0, 0, 640, 480), nullptr)) return run;
    pWnd->KillTimer(CSnowWnd::kTimerId);
    pWnd->UpdateWindow();
    if (bSaving) SendDisplayState(pWnd->m_hWnd, kPowerSavingStatus, 1);
    run.nRate = pWnd->RefreshRate();
    const long long before = pWnd->Presents();
    run.nSteps = 0;
    for (int tick = 0; tick < seconds * 100; ++tick) {
        ticks.m_dwNow += 10;
        pWnd->SendMessage(WM_TIMER, CSnowWnd::kTimerId);
    }
    run.nPresents = pWnd->Presents() - before;
    pWnd->DestroyWindow();
    PumpMessages();
    return run;
}

TEST_F(DisplayPowerTest, ThePowerSaverShowsThePictureAtMostThirtyTimesASecondAndStepsAsBefore) {
    constexpr int kSeconds = 4;
    const PacedRun saving = RunPaced(kSeconds, true);
    const PacedRun normal = RunPaced(kSeconds, false);
    ASSERT_GT(normal.nRate, 30) << "the test needs a display faster than the saver's limit";
    // One present in each thirtieth of a second that a tick begins.
    EXPECT_LE(saving.nPresents, 30 * kSeconds);
    EXPECT_GE(saving.nPresents, 30 * kSeconds - 1);
    EXPECT_EQ(30, saving.nRate);
    // Without it, the display's own rate, as ticks every 10 ms allow.
    EXPECT_GE(normal.nPresents, std::min(normal.nRate, 100) * kSeconds - 1);
    // Every tick steps the flakes either way.
    EXPECT_EQ(100 * kSeconds, saving.nSteps);
    EXPECT_EQ(100 * kSeconds, normal.nSteps);
}

}  // namespace
