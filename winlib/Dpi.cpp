#include "Dpi.h"

#include "MessageMemory.h"

#include <algorithm>
#include <cstdint>

namespace {

// A function of USER32 that Windows before 10 version 1607 lacks; null there.
template <class Function>
Function UserFunction(const char* pszName) {
    const FARPROC pfn = GetProcAddress(GetModuleHandleW(L"user32.dll"), pszName);
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(pfn));
}

UINT SystemDpi() {
    const HDC hScreen = GetDC(nullptr);
    const int nDpi = hScreen ? GetDeviceCaps(hScreen, LOGPIXELSY) : 0;
    if (hScreen) ReleaseDC(nullptr, hScreen);
    return nDpi > 0 ? static_cast<UINT>(nDpi) : USER_DEFAULT_SCREEN_DPI;
}

LRESULT CALLBACK DropPostedDpiChange(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == HC_ACTION) {
        MSG* pMsg = reinterpret_cast<MSG*>(lParam);
        if (pMsg->message == WM_DPICHANGED) {
            pMsg->message = WM_NULL;
            pMsg->wParam = 0;
            pMsg->lParam = 0;
        }
    }
    return CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// From where to where along one axis a window of length nLength may start
// and still meet [nLow, nHigh): moved the least way into it where it does not.
std::int64_t OntoMonitor(std::int64_t nStart, std::int64_t nLength, LONG nLow, LONG nHigh) {
    if (nStart < nHigh && nStart + std::max<std::int64_t>(nLength, 1) > nLow) return nStart;
    return std::clamp<std::int64_t>(nStart, nLow, nHigh - nLength);
}

}  // namespace

UINT DpiOfWindow(HWND hWnd) {
    static const auto pfnGetDpiForWindow = UserFunction<decltype(&GetDpiForWindow)>("GetDpiForWindow");
    const UINT nDpi = pfnGetDpiForWindow && hWnd ? pfnGetDpiForWindow(hWnd) : 0;
    return nDpi ? nDpi : SystemDpi();
}

int SystemMetricForDpi(int nIndex, UINT nDpi) {
    static const auto pfnGetSystemMetricsForDpi =
        UserFunction<decltype(&GetSystemMetricsForDpi)>("GetSystemMetricsForDpi");
    return pfnGetSystemMetricsForDpi ? pfnGetSystemMetricsForDpi(nIndex, nDpi) : GetSystemMetrics(nIndex);
}

SIZE FrameSizeForDpi(DWORD dwStyle, DWORD dwExStyle, UINT nDpi) {
    static const auto pfnAdjustWindowRectExForDpi =
        UserFunction<decltype(&AdjustWindowRectExForDpi)>("AdjustWindowRectExForDpi");
    RECT rect = {0, 0, 0, 0};
    if (!pfnAdjustWindowRectExForDpi || !pfnAdjustWindowRectExForDpi(&rect, dwStyle, FALSE, dwExStyle, nDpi)) {
        rect = {0, 0, 0, 0};
        AdjustWindowRectEx(&rect, dwStyle, FALSE, dwExStyle);
    }
    return {rect.right - rect.left, rect.bottom - rect.top};
}

namespace {

// The thread's awareness made hContext; gives the one before, or null when
// nothing changed.
DPI_AWARENESS_CONTEXT SetThreadAwareness(DPI_AWARENESS_CONTEXT hContext) {
    static const auto pfnSetThreadDpiAwarenessContext =
        UserFunction<decltype(&SetThreadDpiAwarenessContext)>("SetThreadDpiAwarenessContext");
    return pfnSetThreadDpiAwarenessContext && hContext ? pfnSetThreadDpiAwarenessContext(hContext) : nullptr;
}

}  // namespace

CDpiAwarenessOf::CDpiAwarenessOf(HWND hWnd) : m_hPrevious(nullptr) {
    static const auto pfnGetWindowDpiAwarenessContext =
        UserFunction<decltype(&GetWindowDpiAwarenessContext)>("GetWindowDpiAwarenessContext");
    if (pfnGetWindowDpiAwarenessContext && hWnd)
        m_hPrevious = SetThreadAwareness(pfnGetWindowDpiAwarenessContext(hWnd));
}

CDpiAwarenessOf::~CDpiAwarenessOf() { SetThreadAwareness(m_hPrevious); }

void DropPostedDpiChanges() {
    static thread_local HHOOK hHook = nullptr;
    if (!hHook) hHook = SetWindowsHookExW(WH_GETMESSAGE, &DropPostedDpiChange, nullptr, GetCurrentThreadId());
}

bool ReadDpiChange(WPARAM wParam, LPARAM lParam, UINT& nDpi, RECT& rcSuggested) {
    const auto* pRect = reinterpret_cast<const RECT*>(lParam);
    RECT given;
    if (reinterpret_cast<std::uintptr_t>(pRect) % alignof(RECT) != 0 || !CopyMessageMemory(pRect, &given, sizeof given))
        return false;
    nDpi = std::clamp<UINT>(HIWORD(wParam), kLeastDpi, kGreatestDpi);

    const std::int64_t nLeft = std::min(given.left, given.right), nRight = std::max(given.left, given.right);
    const std::int64_t nTop = std::min(given.top, given.bottom), nBottom = std::max(given.top, given.bottom);
    // The monitor nearest to its middle, taken onto the virtual screen first.
    const LONG nScreenLeft = GetSystemMetrics(SM_XVIRTUALSCREEN), nScreenTop = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const POINT middle = {static_cast<LONG>(std::clamp<std::int64_t>(
                              (nLeft + nRight) / 2, nScreenLeft, nScreenLeft + GetSystemMetrics(SM_CXVIRTUALSCREEN))),
                          static_cast<LONG>(std::clamp<std::int64_t>(
                              (nTop + nBottom) / 2, nScreenTop, nScreenTop + GetSystemMetrics(SM_CYVIRTUALSCREEN)))};
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(MonitorFromPoint(middle, MONITOR_DEFAULTTONEAREST), &info)) return false;
    const RECT& monitor = info.rcMonitor;
    const std::int64_t nWidth = std::min<std::int64_t>(nRight - nLeft, monitor.right - monitor.left);
    const std::int64_t nHeight = std::min<std::int64_t>(nBottom - nTop, monitor.bottom - monitor.top);
    const std::int64_t nX = OntoMonitor(nLeft, nWidth, monitor.left, monitor.right);
    const std::int64_t nY = OntoMonitor(nTop, nHeight, monitor.top, monitor.bottom);
    rcSuggested = {static_cast<LONG>(nX), static_cast<LONG>(nY), static_cast<LONG>(nX + nWidth),
                   static_cast<LONG>(nY + nHeight)};
    return true;
}
