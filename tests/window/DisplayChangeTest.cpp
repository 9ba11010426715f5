// The full-screen run while the displays change under it: the monitors come
// from a list of the test's own, which it changes before it sends the window
// the message Windows sends, WM_DISPLAYCHANGE.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "WindowTestSupport.h"

namespace {

bool SameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

class DisplayChangeTest : public WindowTest {
protected:
    // The run over the monitors of `layout`, the first the primary's, whose
    // window is the application's main window; the mouse first reported at
    // (300, 200).
    bool Start(const std::vector<RECT>& layout) {
        m_layout = layout;
        SetCursorPos(300, 200);
        CFullScreenSnowWnd* pPrimary = CreateFullScreenWindows([this] {
            const std::vector<RECT> layout = m_layout;
            if (m_pAnnounce) m_pAnnounce();
            return layout;
        });
        if (!pPrimary) return false;
        m_pGroup = pPrimary->Group();
        m_app.m_pMainWnd = pPrimary;
        PumpMessages(20);
        SendMessageW(pPrimary->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(300, 200));
        return Windows().size() == layout.size();
    }
    // The layout changes, and the platform tells the windows: it sends the
    // message to each top-level window, and the first one's handling changes
    // what the others find.
    PumpResult ChangeTo(const std::vector<RECT>& layout) {
        m_layout = layout;
        for (const HWND hWnd : Handles()) SendMessageW(hWnd, WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768));
        return PumpMessages(20);
    }
    std::vector<CFullScreenSnowWnd*> Windows() const {
        const std::shared_ptr<CFullScreenGroup> pGroup = m_pGroup.lock();
        return pGroup ? pGroup->Windows() : std::vector<CFullScreenSnowWnd*>();
    }
    std::vector<HWND> Handles() const {
        std::vector<HWND> handles;
        for (const CFullScreenSnowWnd* pWnd : Windows()) handles.push_back(pWnd->m_hWnd);
        return handles;
    }
    // The group's window over the monitor, when exactly one covers it exactly.
    CFullScreenSnowWnd* WindowOver(const RECT& monitor) const {
        CFullScreenSnowWnd* pFound = nullptr;
        int count = 0;
        for (CFullScreenSnowWnd* pWnd : Windows())
            if (IsWindow(pWnd->m_hWnd) && SameRect(WindowRectOf(pWnd->m_hWnd), monitor)) {
                pFound = pWnd;
                ++count;
            }
        return count == 1 ? pFound : nullptr;
    }
    void TearDown() override {
        for (const HWND hWnd : Handles()) DestroyWindow(hWnd);
        PumpMessages();
    }

    std::vector<RECT> m_layout;         // what the run's list of monitors gives
    std::function<void()> m_pAnnounce;  // called as the list is read, after it has read m_layout
    std::weak_ptr<CFullScreenGroup> m_pGroup;
};

// Two monitors side by side, the second smaller; a window wholly off the one
// screen of the test display is never painted, so all reach into it.
const RECT kPrimary = MakeRect(0, 0, 640, 480);
const RECT kSecond = MakeRect(640, 0, 400, 300);

TEST_F(DisplayChangeTest, EveryMonitorIsCoveredByOneWindowAndTheUnchangedKeepTheirs) {
    struct ChangeCase {
        const char* name;
        std::vector<RECT> layout;
        std::vector<bool> kept;  // for each monitor of the layout: its window is the one it had
    };
    const ChangeCase kCases[] = {
        {"nothing changed", {kPrimary, kSecond}, {true, true}},
        {"a monitor added", {kPrimary, kSecond, MakeRect(-200, 100, 300, 200)}, {true, true, false}},
        {"a monitor removed", {kPrimary}, {true}},
        {"a monitor moved", {kPrimary, MakeRect(640, 100, 400, 300)}, {true, false}},
        {"a monitor resized", {kPrimary, MakeRect(640, 0, 300, 200)}, {true, false}},
        {"the primary resized", {MakeRect(0, 0, 800, 600), MakeRect(800, 0, 400, 300)}, {false, false}},
        {"the primary changed", {kSecond, kPrimary}, {true, true}},
        {"the primary removed, the other now primary", {MakeRect(0, 0, 400, 300)}, {false}},
    };
    for (const ChangeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Start({kPrimary, kSecond}));
        const std::vector<HWND> before = {WindowOver(kPrimary)->m_hWnd, WindowOver(kSecond)->m_hWnd};
        const PumpResult pump = ChangeTo(c.layout);
        EXPECT_FALSE(pump.bQuit) << "the change ended the run";
        ASSERT_EQ(c.layout.size(), Windows().size());
        for (std::size_t i = 0; i < c.layout.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "monitor " << i);
            const CFullScreenSnowWnd* pWnd = WindowOver(c.layout[i]);
            ASSERT_NE(nullptr, pWnd);
            EXPECT_TRUE(GetWindowLongW(pWnd->m_hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
            EXPECT_TRUE(IsWindowVisible(pWnd->m_hWnd));
            const bool bKept = std::find(before.begin(), before.end(), pWnd->m_hWnd) != before.end();
            EXPECT_EQ(c.kept[i], bKept);
            // A new window is one of the run, made for its monitor.
            EXPECT_EQ(pWnd->Scene().Buffers().Width(), c.layout[i].right - c.layout[i].left);
        }
        // The windows whose monitors went are gone.
        const std::vector<HWND> after = Handles();
        for (const HWND hWnd : before) {
            const bool bStayed = std::find(after.begin(), after.end(), hWnd) != after.end();
            EXPECT_EQ(bStayed, IsWindow(hWnd) != FALSE);
        }
        // The primary's window is the main window, and the run still ends
        // at a key, all of it.
        EXPECT_EQ(WindowOver(c.layout.front()), m_app.m_pMainWnd);
        SendMessageW(after.back(), WM_KEYDOWN, 'A', 0x001E0001);
        const PumpResult end = PumpMessages();
        EXPECT_TRUE(end.bQuit);
        EXPECT_EQ(0, end.nQuitCode);
        EXPECT_TRUE(m_pGroup.expired());
        for (const HWND hWnd : after) EXPECT_FALSE(IsWindow(hWnd));
    }
}

TEST_F(DisplayChangeTest, TheMessageLoopRunsOnThroughAChangeOfEveryWindow) {
    ASSERT_TRUE(Start({kPrimary, kSecond}));
    ChangeTo({MakeRect(0, 0, 800, 600)});
    ASSERT_EQ(1u, Windows().size());
    // The change's own messages, then a key: the loop ends at the key.
    m_app.m_pMainWnd->PostMessage(WM_KEYDOWN, 'A', 0x001E0001);
    EXPECT_EQ(0, m_app.Run());
    EXPECT_TRUE(m_pGroup.expired());
    EXPECT_EQ(nullptr, m_app.m_pMainWnd);
}

TEST_F(DisplayChangeTest, WithNoMonitorLeftTheRunEnds) {
    ASSERT_TRUE(Start({kPrimary, kSecond}));
    const std::vector<HWND> before = Handles();
    const PumpResult pump = ChangeTo({});
    EXPECT_TRUE(pump.bQuit);
    EXPECT_EQ(0, pump.nQuitCode);
    EXPECT_TRUE(m_pGroup.expired());
    for (const HWND hWnd : before) EXPECT_FALSE(IsWindow(hWnd));
}

// A new window takes its scene from what its monitor shows: the picture
// beneath, not the windows that went.
TEST_F(DisplayChangeTest, ANewWindowCapturesWhatItsMonitorShows) {
    CPictureWnd picture(ScreenRect(), Pattern);
    // Narrow, so it shows black; then wide enough not to be blanked, one above
    // the other to fit the screen.
    ASSERT_TRUE(Start({MakeRect(0, 0, 640, 300)}));
    const std::vector<RECT> layout = {MakeRect(0, 0, 900, 350), MakeRect(50, 350, 850, 400)};
    ChangeTo(layout);
    for (const RECT& monitor : layout) {
        SCOPED_TRACE(testing::Message() << "monitor at " << monitor.left << ", " << monitor.top);
        const CFullScreenSnowWnd* pWnd = WindowOver(monitor);
        ASSERT_NE(nullptr, pWnd);
        const CSceneBuffers& scene = pWnd->Scene().Buffers();
        ASSERT_EQ(monitor.right - monitor.left, scene.Width());
        int wrong = 0;
        for (int y = 0; y < scene.Height(); y += 7)
            for (int x = 0; x < scene.Width(); x += 7)
                if (scene.Background(x, y) != Pattern(monitor.left + x, monitor.top + y)) ++wrong;
        EXPECT_EQ(0, wrong);
    }
}

// A change may move the pointer, as a smaller screen does to one that was
// outside it: where it is then is the new first position.
TEST_F(DisplayChangeTest, WhereTheChangeLeavesThePointerIsTheNewFirstPosition) {
    struct MouseCase {
        const char* name;
        POINT report;  // the report after the change, on the screen
        bool closes;
    };
    const MouseCase kCases[] = {
        {"where the change left it", {100, 120}, false},
        {"the first position before the change", {300, 200}, true},
        {"a pixel away from where the change left it", {101, 120}, true},
    };
    for (const MouseCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Start({kPrimary, kSecond}));
        SetCursorPos(100, 120);
        ChangeTo({kPrimary});
        ASSERT_EQ(1u, Windows().size()) << "the pointer's move ended the run";
        const HWND hWnd = Handles().front();
        SendMessageW(hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(c.report.x, c.report.y));
        const PumpResult pump = PumpMessages();
        EXPECT_EQ(c.closes, pump.bQuit);
        EXPECT_EQ(c.closes, !IsWindow(hWnd));
        TearDown();
    }
}

// Some platforms push the pointer onto the smaller screen only after they
// have told of the change: a report at the nearest point of the monitors to
// the first position is that push, and where it lands is the new first
// position. The first position here is (300, 200), outside the new monitor.
TEST_F(DisplayChangeTest, APointerPushedOntoTheSmallerMonitorsLaterIsNoMovement) {
    struct PushCase {
        const char* name;
        std::vector<POINT> reports;  // on the screen, after the change
        bool closes;
    };
    const PushCase kCases[] = {
        {"pushed onto the nearest point", {{199, 149}}, false},
        {"pushed, then reported there again", {{199, 149}, {199, 149}}, false},
        {"pushed, then a pixel away", {{199, 149}, {198, 149}}, true},
        {"a point of the monitor that is not the nearest", {{199, 100}}, true},
    };
    for (const PushCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Start({kPrimary, kSecond}));
        ChangeTo({MakeRect(0, 0, 200, 150)});
        ASSERT_EQ(1u, Windows().size());
        const HWND hWnd = Handles().front();
        for (const POINT& report : c.reports) SendMessageW(hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(report.x, report.y));
        const PumpResult pump = PumpMessages();
        EXPECT_EQ(c.closes, pump.bQuit);
        EXPECT_EQ(c.closes, !IsWindow(hWnd));
        TearDown();
    }
}

// Another change may be announced while the windows change: the platform
// hands sent messages over while the saver waits for other programs. It is
// matched after the first, so the latest layout is the one that holds.
TEST_F(DisplayChangeTest, AChangeAnnouncedDuringAChangeIsMatchedAfterIt) {
    ASSERT_TRUE(Start({kPrimary, kSecond}));
    const std::vector<RECT> first = {kPrimary};
    const std::vector<RECT> latest = {kPrimary, MakeRect(640, 0, 300, 200)};
    bool bAnnounced = false;
    m_layout = first;
    m_pAnnounce = [&] {
        if (bAnnounced) return;
        bAnnounced = true;
        m_layout = latest;
        SendMessageW(Handles().front(), WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768));
    };
    SendMessageW(Handles().front(), WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768));
    m_pAnnounce = nullptr;
    PumpMessages(20);
    ASSERT_EQ(2u, Windows().size());
    EXPECT_NE(nullptr, WindowOver(latest[0]));
    EXPECT_NE(nullptr, WindowOver(latest[1]));
}

// A window beneath the run that counts the times it is activated.
class CBystanderWnd final : public CPictureWnd {
public:
    CBystanderWnd() : CPictureWnd(ScreenRect(), Pattern) {}
    int m_nActivated = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) ++m_nActivated;
        return CPictureWnd::WindowProc(message, wParam, lParam);
    }
};

// Were the activation to leave the run's windows as they change, on Windows
// another program would keep the keyboard: keys would go there, not end the
// saver.
TEST_F(DisplayChangeTest, TheActivationStaysWithTheRunAsEveryWindowChanges) {
    CBystanderWnd bystander;
    ASSERT_TRUE(Start({kPrimary}));
    ASSERT_EQ(Handles().front(), GetActiveWindow());
    bystander.m_nActivated = 0;
    ChangeTo({MakeRect(0, 0, 800, 600)});
    ASSERT_EQ(1u, Windows().size());
    EXPECT_EQ(0, bystander.m_nActivated);
    EXPECT_EQ(Handles().front(), GetActiveWindow());
}

// A monitor added or removed changes the work area too, which the platform
// says in WM_SETTINGCHANGE; other settings are no change of the displays.
TEST_F(DisplayChangeTest, AChangedWorkAreaListsTheMonitorsAgain) {
    struct SettingCase {
        UINT flags;
        bool matches;
    };
    const SettingCase kCases[] = {{SPI_SETWORKAREA, true}, {SPI_SETDESKWALLPAPER, false}};
    for (const SettingCase& c : kCases) {
        SCOPED_TRACE(c.flags);
        ASSERT_TRUE(Start({kPrimary, kSecond}));
        m_layout = {kPrimary};
        SendMessageW(Handles().front(), WM_SETTINGCHANGE, c.flags, 0);
        PumpMessages(20);
        EXPECT_EQ(c.matches ? 1u : 2u, Windows().size());
        TearDown();
    }
}

// The display's sleep is the run's: a window made while the display is off
// sleeps from the start, whatever its registration tells or does not, and one
// word that the display is on wakes every window.
TEST_F(DisplayChangeTest, WindowsMadeWhileTheDisplayIsOffSleepAndAllWakeTogether) {
    struct SleepCase {
        const char* name;
        const GUID& setting;
        std::vector<RECT> layout;  // after the change
    };
    const SleepCase kCases[] = {
        {"a monitor added", documented::kConsoleDisplayState, {kPrimary, kSecond, MakeRect(-200, 100, 300, 200)}},
        {"every monitor changed",
         documented::kConsoleDisplayState,
         {MakeRect(0, 0, 800, 600), MakeRect(800, 0, 300, 200)}},
        {"the session's display", documented::kSessionDisplayStatus, {kPrimary, MakeRect(640, 100, 400, 300)}},
    };
    for (const SleepCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Start({kPrimary, kSecond}));
        SendDisplayState(Handles().front(), c.setting, documented::kOff);
        for (const CFullScreenSnowWnd* pWnd : Windows()) EXPECT_TRUE(pWnd->AnimationPaused()) << "awake while off";
        const std::vector<HWND> before = Handles();
        ChangeTo(c.layout);
        ASSERT_EQ(c.layout.size(), Windows().size());
        int nNew = 0;
        for (const CFullScreenSnowWnd* pWnd : Windows()) {
            const bool bNew = std::find(before.begin(), before.end(), pWnd->m_hWnd) == before.end();
            nNew += bNew;
            EXPECT_TRUE(pWnd->AnimationPaused()) << (bNew ? "a new window snows" : "an old window woke");
        }
        EXPECT_GT(nNew, 0);
        // The newest window hears that the display is back; all wake.
        SendDisplayState(Handles().back(), c.setting, documented::kOn);
        for (const CFullScreenSnowWnd* pWnd : Windows()) EXPECT_FALSE(pWnd->AnimationPaused()) << "still asleep";
        TearDown();
    }
}

}  // namespace
