// WM_DPICHANGED as any program could send or post it: the handler sees only
// what the system could have sent, made sound, and nothing of a post or of a
// rectangle that cannot be read. Wine has one scale for every monitor and
// never sends the message, so it is sent here in-process, with the
// rectangles the platform documents and with malformed ones.
#include <windows.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/win32/Win32TestSupport.h"
#include "winlib/Dpi.h"
#include "winlib/MessageMap.h"
#include "winlib/Wnd.h"

namespace {

std::string Describe(const RECT& r) {
    char text[64];
    std::snprintf(text, sizeof text, "(%ld, %ld)-(%ld, %ld)", r.left, r.top, r.right, r.bottom);
    return text;
}

// Records each DPI change its handler sees.
class CDpiProbe : public CWnd {
public:
    CDpiProbe() { CreateEx(0, nullptr, L"dpi probe", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr); }
    struct Seen {
        UINT nDpi;
        RECT rect;
    };
    std::vector<Seen> m_seen;

protected:
    void OnDpiChanged(UINT nDpi, const RECT& rcSuggested) { m_seen.push_back({nDpi, rcSuggested}); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDpiProbe, CWnd)
    ON_WM_DPICHANGED()
END_MESSAGE_MAP()

// Addresses that hold no RECT of this process.
struct WildCase {
    const char* name;
    LPARAM lParam;
};

TEST(DpiChangeTest, APointerThatCannotHoldARectIsNeverRead) {
    // A page given back to the system, and one that may not be read.
    void* pFreed = VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    ASSERT_TRUE(pFreed);
    VirtualFree(pFreed, 0, MEM_RELEASE);
    void* pLocked = VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_NOACCESS);
    ASSERT_TRUE(pLocked);
    // A RECT whose last bytes lie on a page that may not be read.
    auto* pPages = static_cast<BYTE*>(VirtualAlloc(nullptr, 8192, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    ASSERT_TRUE(pPages);
    DWORD dwOld = 0;
    VirtualProtect(pPages + 4096, 4096, PAGE_NOACCESS, &dwOld);
    static RECT aligned[2] = {};
    const WildCase kCases[] = {
        {"null", 0},
        {"0x1", 0x1},
        {"0x12345678", 0x12345678},
        {"0xFFFFFFF0", static_cast<LPARAM>(static_cast<std::intptr_t>(-16))},
        {"a freed page", reinterpret_cast<LPARAM>(pFreed)},
        {"a page that may not be read", reinterpret_cast<LPARAM>(pLocked)},
        {"across onto a page that may not be read", reinterpret_cast<LPARAM>(pPages + 4096 - 8)},
        {"not aligned", reinterpret_cast<LPARAM>(reinterpret_cast<BYTE*>(aligned) + 1)},
    };
    CDpiProbe probe;
    ASSERT_NE(nullptr, probe.m_hWnd);
    for (const WildCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(0, SendMessageW(probe.m_hWnd, WM_DPICHANGED, MAKEWPARAM(144, 144), c.lParam));
        EXPECT_TRUE(probe.m_seen.empty());
        probe.m_seen.clear();
    }
    VirtualFree(pLocked, 0, MEM_RELEASE);
    VirtualFree(pPages, 0, MEM_RELEASE);
}

// The system never posts it: a post is dropped before the window sees it,
// whatever it carries, a readable rectangle included.
TEST(DpiChangeTest, APostedOneIsDropped) {
    static RECT readable = {100, 100, 400, 300};
    const LPARAM kParams[] = {0, 0x1, 0x12345678, static_cast<LPARAM>(static_cast<std::intptr_t>(-16)),
                              reinterpret_cast<LPARAM>(&readable)};
    CDpiProbe probe;
    for (const LPARAM lParam : kParams) {
        SCOPED_TRACE(testing::Message() << "lParam " << lParam);
        ASSERT_TRUE(PostMessageW(probe.m_hWnd, WM_DPICHANGED, MAKEWPARAM(144, 144), lParam));
        PumpMessages(50);
        EXPECT_TRUE(probe.m_seen.empty());
        probe.m_seen.clear();
    }
    // The same message sent is seen: the probe is not deaf.
    SendMessageW(probe.m_hWnd, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&readable));
    EXPECT_EQ(1u, probe.m_seen.size());
}

// What a sent message says, made sound: the DPI within the scales Windows
// offers (96 to 480), the rectangle with its edges in order, no larger than
// the monitor, and on it.
TEST(DpiChangeTest, TheDpiAndTheRectangleAreBoundedToWhatTheSystemCouldSend) {
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &info));
    const RECT m = info.rcMonitor;
    const LONG w = m.right - m.left, h = m.bottom - m.top;
    struct Case {
        const char* name;
        WPARAM wParam;
        RECT given;
        UINT nDpi;
        RECT expected;
    };
    const Case kCases[] = {
        {"as Windows sends it", MAKEWPARAM(144, 144), {100, 100, 400, 300}, 144, {100, 100, 400, 300}},
        {"across its edge, as in a drag",
         MAKEWPARAM(120, 120),
         {m.right - 100, 10, m.right + 200, 210},
         120,
         {m.right - 100, 10, m.right + 200, 210}},
        {"DPI 0", MAKEWPARAM(0, 0), {100, 100, 400, 300}, 96, {100, 100, 400, 300}},
        {"DPI 65535", MAKEWPARAM(65535, 65535), {100, 100, 400, 300}, 480, {100, 100, 400, 300}},
        {"DPI 500 %", MAKEWPARAM(480, 480), {100, 100, 400, 300}, 480, {100, 100, 400, 300}},
        {"inverted", MAKEWPARAM(144, 144), {400, 300, 100, 100}, 144, {100, 100, 400, 300}},
        {"INT_MIN", MAKEWPARAM(144, 144), {INT_MIN, INT_MIN, INT_MIN, INT_MIN}, 144, {m.left, m.top, m.left, m.top}},
        {"INT_MIN to INT_MAX",
         MAKEWPARAM(144, 144),
         {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
         144,
         {m.left, m.top, m.right, m.bottom}},
        {"larger than the monitor", MAKEWPARAM(192, 192), {-10, -20, 2 * w, 2 * h}, 192, {-10, -20, w - 10, h - 20}},
        {"off to the right",
         MAKEWPARAM(144, 144),
         {m.right + 100, 10, m.right + 400, 210},
         144,
         {m.right - 300, 10, m.right, 210}},
        {"off above", MAKEWPARAM(144, 144), {10, m.top - 500, 310, m.top - 300}, 144, {10, m.top, 310, m.top + 200}},
    };
    CDpiProbe probe;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        RECT given = c.given;
        EXPECT_EQ(0, SendMessageW(probe.m_hWnd, WM_DPICHANGED, c.wParam, reinterpret_cast<LPARAM>(&given)));
        ASSERT_EQ(1u, probe.m_seen.size());
        EXPECT_EQ(c.nDpi, probe.m_seen[0].nDpi);
        EXPECT_TRUE(EqualRect(&c.expected, &probe.m_seen[0].rect))
            << Describe(probe.m_seen[0].rect) << ", not " << Describe(c.expected);
        probe.m_seen.clear();
    }
}

// Sent from another thread of the process, as the system may send it, the
// rectangle is read where it lies.
struct SendFromThread {
    HWND hWnd;
    RECT rect;
    static DWORD WINAPI Run(void* p) {
        auto* pSend = static_cast<SendFromThread*>(p);
        SendMessageW(pSend->hWnd, WM_DPICHANGED, MAKEWPARAM(168, 168), reinterpret_cast<LPARAM>(&pSend->rect));
        return 0;
    }
};

TEST(DpiChangeTest, OneSentFromAnotherThreadIsSeen) {
    CDpiProbe probe;
    SendFromThread send = {probe.m_hWnd, {50, 60, 350, 260}};
    const HANDLE hThread = CreateThread(nullptr, 0, &SendFromThread::Run, &send, 0, nullptr);
    ASSERT_TRUE(hThread);
    while (MsgWaitForMultipleObjects(1, &hThread, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) PumpMessages(0);
    CloseHandle(hThread);
    ASSERT_EQ(1u, probe.m_seen.size());
    EXPECT_EQ(168u, probe.m_seen[0].nDpi);
    EXPECT_TRUE(EqualRect(&send.rect, &probe.m_seen[0].rect)) << Describe(probe.m_seen[0].rect);
}

}  // namespace
