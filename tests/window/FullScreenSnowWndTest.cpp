#include <algorithm>
#include <vector>

#include "WindowTestSupport.h"
#include "window/FullScreenSnowWnd.h"

namespace {

// What a full-screen probe reports; outlives the probe, which deletes itself.
struct DismissalRecord {
    std::vector<UINT> defaults;  // messages that reached default processing
    bool bDeleted = false;
};

class CFullScreenProbe : public CFullScreenSnowWnd {
public:
    explicit CFullScreenProbe(DismissalRecord* pRecord) : m_pRecord(pRecord) {}
    ~CFullScreenProbe() override { m_pRecord->bDeleted = true; }

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        m_pRecord->defaults.push_back(message);
        return CFullScreenSnowWnd::DefWindowProc(message, wParam, lParam);
    }

private:
    DismissalRecord* m_pRecord;
};

// Each test sends the messages itself: input injected on the display would
// first take the activation away, which closes the window whatever the handler.
class FullScreenSnowWndTest : public WindowTest {
protected:
    static constexpr POINT kFirstMouse = {300, 200};

    // A running full-screen window, its first paint done.
    HWND StartSaver() {
        // The platform may report the mouse as the window appears: let it be
        // where the tests put their first position.
        SetCursorPos(kFirstMouse.x, kFirstMouse.y);
        m_pWnd = new CFullScreenProbe(&m_record);
        if (!m_pWnd->CreateFullScreen()) return nullptr;
        PumpMessages(20);
        m_record.defaults.clear();
        return IsWindow(m_pWnd->m_hWnd) ? m_pWnd->m_hWnd : nullptr;
    }
    bool ReachedDefault(UINT message) const {
        return std::count(m_record.defaults.begin(), m_record.defaults.end(), message) > 0;
    }
    void TearDown() override {
        if (!m_record.bDeleted) DestroyWindow(m_pWnd->m_hWnd);
    }

    DismissalRecord m_record;
    CFullScreenProbe* m_pWnd = nullptr;
};

TEST_F(FullScreenSnowWndTest, ItCoversTheScreenOnTopAndTakesTheActivation) {
    const HWND hWnd = StartSaver();
    ASSERT_NE(nullptr, hWnd);
    RECT rect;
    GetWindowRect(hWnd, &rect);
    const RECT screen = ScreenRect();
    EXPECT_TRUE(EqualRect(&rect, &screen));
    EXPECT_TRUE(GetWindowLongW(hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(static_cast<LONG>(WS_POPUP | WS_VISIBLE),
              GetWindowLongW(hWnd, GWL_STYLE) & (WS_POPUP | WS_VISIBLE | WS_CAPTION));
    EXPECT_EQ(hWnd, GetActiveWindow());
}

struct TriggerCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool closes;
    bool reachesDefault;
    bool closesAtOnce = false;  // default processing itself destroys the window
};

const TriggerCase kTriggerCases[] = {
    {"key", WM_KEYDOWN, 'A', 0x001E0001, true, true},
    {"alt key", WM_SYSKEYDOWN, VK_MENU, 0x20380001, true, true},
    {"left button", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5), true, true},
    {"middle button", WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(5, 5), true, true},
    {"right button", WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5), true, true},
    {"deactivated", WM_ACTIVATE, WA_INACTIVE, 0, true, true},
    {"activated", WM_ACTIVATE, WA_ACTIVE, 0, false, true},
    {"activated by a click", WM_ACTIVATE, WA_CLICKACTIVE, 0, false, true},
    {"program deactivated", WM_ACTIVATEAPP, FALSE, 0, true, true},
    {"program activated", WM_ACTIVATEAPP, TRUE, 0, false, true},
    {"screen saver command", WM_SYSCOMMAND, SC_SCREENSAVE, 0, false, false},
    {"close command", WM_SYSCOMMAND, SC_CLOSE, 0, false, false},
    // Default processing of SC_CLOSE with low bits set closes the window.
    {"close command with low bits", WM_SYSCOMMAND, SC_CLOSE | 2, 0, true, true, true},
    {"wheel", WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(5, 5), false, true},
    {"button up", WM_LBUTTONUP, 0, MAKELPARAM(5, 5), false, true},
    {"key up", WM_KEYUP, 'A', static_cast<LPARAM>(0xC01E0001u), false, true},
    {"character", WM_CHAR, 'a', 0x001E0001, false, true},
};

TEST_F(FullScreenSnowWndTest, EachTriggerClosesAndNothingElseDoes) {
    for (const TriggerCase& c : kTriggerCases) {
        SCOPED_TRACE(c.name);
        m_record = DismissalRecord();
        const HWND hWnd = StartSaver();
        ASSERT_NE(nullptr, hWnd);
        SendMessageW(hWnd, c.message, c.wParam, c.lParam);
        // Closing goes through the queue: the handler has finished first.
        EXPECT_EQ(!c.closesAtOnce, IsWindow(hWnd));
        EXPECT_EQ(c.reachesDefault, ReachedDefault(c.message));
        const PumpResult pump = PumpMessages();
        EXPECT_EQ(c.closes, !IsWindow(hWnd));
        EXPECT_EQ(c.closes, m_record.bDeleted);
        if (c.closes) {
            EXPECT_TRUE(pump.bQuit);
            EXPECT_EQ(0, pump.nQuitCode);
        } else {
            DestroyWindow(hWnd);
            PumpMessages();
        }
    }
}

TEST_F(FullScreenSnowWndTest, OnlyAMouseAwayFromTheFirstPositionCloses) {
    const HWND hWnd = StartSaver();
    ASSERT_NE(nullptr, hWnd);
    const LPARAM first = MAKELPARAM(kFirstMouse.x, kFirstMouse.y);
    SendMessageW(hWnd, WM_MOUSEMOVE, 0, first);
    SendMessageW(hWnd, WM_MOUSEMOVE, 0, first);
    EXPECT_TRUE(ReachedDefault(WM_MOUSEMOVE));
    PumpMessages();
    ASSERT_TRUE(IsWindow(hWnd));
    SendMessageW(hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(300, 201));
    PumpMessages();
    EXPECT_FALSE(IsWindow(hWnd));
}

TEST_F(FullScreenSnowWndTest, OneStepInAnyDirectionCloses) {
    const LPARAM kAway[] = {MAKELPARAM(301, 200), MAKELPARAM(299, 200), MAKELPARAM(300, 199), MAKELPARAM(301, 201)};
    for (const LPARAM away : kAway) {
        SCOPED_TRACE(away);
        m_record = DismissalRecord();
        const HWND hWnd = StartSaver();
        ASSERT_NE(nullptr, hWnd);
        SendMessageW(hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(300, 200));
        SendMessageW(hWnd, WM_MOUSEMOVE, 0, away);
        PumpMessages();
        EXPECT_FALSE(IsWindow(hWnd));
    }
}

TEST_F(FullScreenSnowWndTest, TheNonClientAreaNeverShowsInactive) {
    const HWND hWnd = StartSaver();
    ASSERT_NE(nullptr, hWnd);
    EXPECT_EQ(FALSE, SendMessageW(hWnd, WM_NCACTIVATE, FALSE, 0));
    EXPECT_FALSE(ReachedDefault(WM_NCACTIVATE));
    EXPECT_EQ(TRUE, SendMessageW(hWnd, WM_NCACTIVATE, TRUE, 0));
    EXPECT_TRUE(ReachedDefault(WM_NCACTIVATE));
    PumpMessages();
    EXPECT_TRUE(IsWindow(hWnd));
}

TEST_F(FullScreenSnowWndTest, TheCursorStaysHidden) {
    const HWND hWnd = StartSaver();
    ASSERT_NE(nullptr, hWnd);
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    EXPECT_EQ(TRUE,
              SendMessageW(hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(nullptr, GetCursor());
    EXPECT_FALSE(ReachedDefault(WM_SETCURSOR));
}

TEST_F(FullScreenSnowWndTest, WithoutMemoryForTheSceneItRunsWithoutFlakesAndStillCloses) {
    // Buffers for 20000 x 20000 pixels exceed what a 32-bit process can hold;
    // kept hidden, so that the platform makes no picture of that size either.
    m_pWnd = new CFullScreenProbe(&m_record);
    ASSERT_TRUE(m_pWnd->Create(WS_EX_TOPMOST, WS_POPUP, MakeRect(0, 0, 20000, 20000), nullptr));
    const HWND hWnd = m_pWnd->m_hWnd;
    SendMessageW(hWnd, WM_PAINT, 0, 0);
    EXPECT_TRUE(m_pWnd->SceneCaptured());
    EXPECT_EQ(0, m_pWnd->Scene().Width());
    EXPECT_EQ(0, m_pWnd->ActiveFlakes());
    SendMessageW(hWnd, WM_TIMER, CSnowWnd::kTimerId, 0);
    SendMessageW(hWnd, WM_KEYDOWN, 'A', 0x001E0001);
    PumpMessages();
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_TRUE(m_record.bDeleted);
}

TEST_F(FullScreenSnowWndTest, TheMessageLoopEndsWithCodeZero) {
    ASSERT_NE(nullptr, StartSaver());
    m_app.m_pMainWnd = m_pWnd;
    m_pWnd->PostMessage(WM_KEYDOWN, 'A', 0x001E0001);
    EXPECT_EQ(0, m_app.Run());
    EXPECT_TRUE(m_record.bDeleted);
    EXPECT_EQ(nullptr, m_app.m_pMainWnd);
}

}  // namespace
