#include "Dpi.h"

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
