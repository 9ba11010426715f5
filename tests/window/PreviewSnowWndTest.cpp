// The preview window in this process: it ends at the first tick that finds it
// no longer inside the window it was made in, and only then; it runs in a
// parent of any size.
#include <windows.h>

#include <climits>
#include <cstdio>

#include <gtest/gtest.h>

#include "tests/window/WindowTestSupport.h"
#include "window/PreviewSnowWnd.h"

namespace {

// Long enough for several ticks of the 10 ms timer.
constexpr DWORD kTicksWait = 200;
// How long a preview that is to end may take to meet its next tick, however
// loaded the machine is.
constexpr DWORD kEndWait = 10000;

struct LossCase {
    const char* name;
    void (*act)(HWND hPreview, HWND hParent);
    bool ends;
};

const LossCase kLossCases[] = {
    {"parent kept", [](HWND, HWND) {}, false},
    // What a parent that went during the child's creation leaves: a child
    // that the system no longer ends with anything.
    {"taken out to the desktop", [](HWND hPreview, HWND) { SetParent(hPreview, nullptr); }, true},
    {"parent destroyed", [](HWND, HWND hParent) { DestroyWindow(hParent); }, true},
};

TEST(PreviewSnowWndTest, EndsAtTheFirstTickWithoutItsParent) {
    CTestApp app;
    for (const LossCase& c : kLossCases) {
        SCOPED_TRACE(c.name);
        CPictureWnd parent(MakeRect(50, 50, 320, 240), [](int, int) { return RGB(0x20, 0x40, 0x60); });
        ASSERT_TRUE(IsWindow(parent.m_hWnd));
        RECT client;
        GetClientRect(parent.m_hWnd, &client);
        auto* pPreview = new CPreviewSnowWnd;
        ASSERT_TRUE(pPreview->Create(0, WS_CHILD | WS_VISIBLE, client, &parent));
        const HWND hPreview = pPreview->m_hWnd;
        EXPECT_EQ(parent.m_hWnd, GetParent(hPreview));
        PumpMessages(kTicksWait);
        ASSERT_TRUE(IsWindow(hPreview)) << "ended with its parent still there";

        c.act(hPreview, parent.m_hWnd);
        const DWORD start = GetTickCount();
        do PumpMessages(c.ends ? 10 : kTicksWait);
        while (c.ends && IsWindow(hPreview) && GetTickCount() - start < kEndWait);
        EXPECT_EQ(c.ends, !IsWindow(hPreview));
        // A preview that is left over goes with its parent.
        if (IsWindow(hPreview) && GetParent(hPreview) == parent.m_hWnd) continue;
        if (IsWindow(hPreview)) DestroyWindow(hPreview);
    }
}

// Any program may make a parent of 0 x 2147483647 (Wine lets it) and start
// the preview in it: the preview's scene then has no pixels but one side as
// long as an int allows, and every flake of its array runs, at the paint and
// at every tick, drawn through the device context (no picture of that size
// can be had). The sums at the scene's edges are watched by the sanitizers
// natively (SnowSceneTest); here the real window runs that scene.
TEST(PreviewSnowWndTest, RunsInAParentWithNoPixelsButOneSideAsLongAsAnInt) {
    CTestApp app;
    struct SizeCase {
        const char* name;
        int width, height;
    };
    const SizeCase kCases[] = {{"0 x INT_MAX", 0, INT_MAX}, {"INT_MAX x 0", INT_MAX, 0}};
    for (const SizeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const HWND hParent =
            CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, c.width, c.height, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, hParent);
        RECT client;
        GetClientRect(hParent, &client);
        ASSERT_EQ(c.width, client.right);
        ASSERT_EQ(c.height, client.bottom);
        CManualTicks ticks(5000);
        auto* pPreview = new CPreviewSnowWnd;
        pPreview->SetTickSource(&ticks);
        ASSERT_TRUE(pPreview->Create(0, WS_CHILD | WS_VISIBLE, client, CWnd::FromHandle(hParent)));
        const HWND hPreview = pPreview->m_hWnd;
        pPreview->KillTimer(CSnowWnd::kTimerId);  // ticks come from here only
        SendMessageW(hPreview, WM_PAINT, 0, 0);
        const CSnowScene& scene = pPreview->Scene();
        EXPECT_EQ(c.width, scene.Buffers().Width());
        EXPECT_EQ(c.height, scene.Buffers().Height());
        EXPECT_EQ(scene.Capacity(), scene.ActiveFlakes());
        int landed = 0;  // steps that got past the edges of the scene to the landing rules
        for (int i = 0; i < 20; ++i) {
            ticks.m_dwNow += 400;
            SendMessageW(hPreview, WM_TIMER, CSnowWnd::kTimerId, 0);
            for (int k = 0; k < scene.ActiveFlakes(); ++k)
                landed += scene.Flakes()[k].m_drawnX != kNothingDrawn || scene.Flakes()[k].m_bRespawn != 0;
        }
        EXPECT_GT(landed, 0);
        EXPECT_TRUE(IsWindow(hPreview));
        DestroyWindow(hParent);  // and the preview with it
        EXPECT_FALSE(IsWindow(hPreview));
    }
}

// The thread's awareness as it asks for a child window, seen by a hook on
// the window's creation. Wine gives a child its parent's awareness whatever
// the thread's is, and handles the child's messages in that; Windows may
// refuse such a child instead, so the thread's is what counts.
DPI_AWARENESS_CONTEXT g_hAskedIn = nullptr;

LRESULT CALLBACK NoteAwareness(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == HCBT_CREATEWND && (reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs->style & WS_CHILD))
        g_hAskedIn = GetThreadDpiAwarenessContext();
    return CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// The preview is made in its parent's DPI awareness, whatever the thread's
// own is; the thread's own is as it was afterwards. Each awareness is tried
// for the parent; those the platform refuses a thread (Wine 8 refuses
// per-monitor v2) are reported and left out.
TEST(PreviewSnowWndTest, IsMadeInItsParentsAwareness) {
    CTestApp app;
    struct AwarenessCase {
        const char* name;
        DPI_AWARENESS_CONTEXT hContext;
    };
    const AwarenessCase kCases[] = {
        {"unaware", DPI_AWARENESS_CONTEXT_UNAWARE},
        {"system aware", DPI_AWARENESS_CONTEXT_SYSTEM_AWARE},
        {"per-monitor aware", DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE},
        {"per-monitor aware v2", DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2},
        {"unaware, GDI scaled", DPI_AWARENESS_CONTEXT_UNAWARE_GDISCALED},
    };
    const DPI_AWARENESS_CONTEXT hOwn = GetThreadDpiAwarenessContext();
    int nTried = 0;
    for (const AwarenessCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const DPI_AWARENESS_CONTEXT hBefore = SetThreadDpiAwarenessContext(c.hContext);
        if (!hBefore) {
            std::printf("a thread cannot be made %s here\n", c.name);
            continue;
        }
        CPictureWnd parent(MakeRect(50, 50, 320, 240), [](int, int) { return RGB(0x20, 0x40, 0x60); });
        const DPI_AWARENESS_CONTEXT hParent = GetWindowDpiAwarenessContext(parent.m_hWnd);
        // The thread then makes its windows in another awareness than the parent's.
        const DPI_AWARENESS_CONTEXT hThread = AreDpiAwarenessContextsEqual(hParent, DPI_AWARENESS_CONTEXT_UNAWARE)
                                                  ? DPI_AWARENESS_CONTEXT_SYSTEM_AWARE
                                                  : DPI_AWARENESS_CONTEXT_UNAWARE;
        SetThreadDpiAwarenessContext(hThread);
        ASSERT_FALSE(AreDpiAwarenessContextsEqual(hParent, GetThreadDpiAwarenessContext()));
        std::printf("a parent %s: the window's awareness %d\n", c.name,
                    static_cast<int>(GetAwarenessFromDpiAwarenessContext(hParent)));
        RECT client;
        GetClientRect(parent.m_hWnd, &client);
        auto* pPreview = new CPreviewSnowWnd;
        g_hAskedIn = nullptr;
        const HHOOK hHook = SetWindowsHookExW(WH_CBT, NoteAwareness, nullptr, GetCurrentThreadId());
        const BOOL bCreated = pPreview->Create(0, WS_CHILD | WS_VISIBLE, client, &parent);
        UnhookWindowsHookEx(hHook);
        ASSERT_TRUE(bCreated);
        ++nTried;
        EXPECT_TRUE(g_hAskedIn && AreDpiAwarenessContextsEqual(hParent, g_hAskedIn));
        EXPECT_TRUE(AreDpiAwarenessContextsEqual(hParent, GetWindowDpiAwarenessContext(pPreview->m_hWnd)));
        EXPECT_TRUE(AreDpiAwarenessContextsEqual(hThread, GetThreadDpiAwarenessContext()));
        pPreview->DestroyWindow();
        SetThreadDpiAwarenessContext(hOwn);
    }
    EXPECT_GE(nTried, 2);
}

}  // namespace
