#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "config/SettingsTable.h"
#include "tests/snow/SnowTestSupport.h"
#include "tests/win32/Win32TestSupport.h"
#include "window/FullScreenGroup.h"
#include "window/FullScreenSnowWnd.h"
#include "window/SceneBitmap.h"
#include "window/SnowWnd.h"

// A picture that is nowhere exactly white: blue never reaches 0xFF.
inline COLORREF Pattern(int x, int y) { return RGB(x & 0xFF, y & 0xFF, 0x40 + ((x >> 8) & 0x3F)); }

inline RECT MakeRect(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }

inline RECT ScreenRect() { return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

// A message that a test sends to a window, named for the failure's trace.
struct SentMessage {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// What a full-screen probe reports; outlives the probe, which deletes itself.
struct DismissalRecord {
    std::vector<UINT> defaults;  // messages that reached default processing
    int nTimerMessages = 0;      // WM_TIMER messages of the animation's timer that reached the window
    bool bDeleted = false;
};

class CFullScreenProbe : public CFullScreenSnowWnd {
public:
    explicit CFullScreenProbe(DismissalRecord* pRecord) : m_pRecord(pRecord) {}
    CFullScreenProbe(const RECT& rcMonitor, std::shared_ptr<CFullScreenGroup> pGroup, DismissalRecord* pRecord)
        : CFullScreenSnowWnd(rcMonitor, std::move(pGroup)), m_pRecord(pRecord) {}
    ~CFullScreenProbe() override { m_pRecord->bDeleted = true; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_TIMER && wParam == kTimerId) ++m_pRecord->nTimerMessages;
        return CFullScreenSnowWnd::WindowProc(message, wParam, lParam);
    }
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        m_pRecord->defaults.push_back(message);
        return CFullScreenSnowWnd::DefWindowProc(message, wParam, lParam);
    }

private:
    DismissalRecord* m_pRecord;
};

// A message sent from a thread of its own, as the system sends its
// notifications; this thread serves what is sent to it until the answer.
struct CrossThreadSend {
    HWND hWnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
};

inline DWORD WINAPI SendOnItsThread(LPVOID pParameter) {
    auto* pSend = static_cast<CrossThreadSend*>(pParameter);
    pSend->result = SendMessageW(pSend->hWnd, pSend->message, pSend->wParam, pSend->lParam);
    return 0;
}

inline LRESULT SendFromAnotherThread(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CrossThreadSend send = {hWnd, message, wParam, lParam, 0};
    const HANDLE hThread = CreateThread(nullptr, 0, SendOnItsThread, &send, 0, nullptr);
    if (!hThread) {
        ADD_FAILURE() << "no thread to send from";
        return 0;
    }
    while (MsgWaitForMultipleObjects(1, &hThread, FALSE, INFINITE, QS_SENDMESSAGE) != WAIT_OBJECT_0) {
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    CloseHandle(hThread);
    return send.result;
}

// The power settings as the platform's documentation gives them, written
// here apart from the saver's own.
namespace documented {
constexpr GUID kConsoleDisplayState = {0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
constexpr GUID kMonitorPowerOn = {0x02731015, 0x4510, 0x4526, {0x99, 0xe6, 0xe5, 0xa1, 0x7e, 0xbd, 0x1a, 0xea}};
constexpr GUID kSessionDisplayStatus = {0x2b84c20e, 0xad23, 0x4ddf, {0x93, 0xdb, 0x05, 0xff, 0xbd, 0x7e, 0xfc, 0xa5}};
constexpr GUID kPowerSavingStatus = {0xe00958c0, 0xc213, 0x4ace, {0xac, 0x77, 0xfe, 0xcc, 0xed, 0x2e, 0xee, 0xa5}};
constexpr GUID kAcDcPowerSource = {0x5d3e9a59, 0xe9d5, 0x4b00, {0xa6, 0xbd, 0xff, 0x34, 0xff, 0x51, 0x65, 0x48}};
constexpr DWORD kOff = 0, kOn = 1, kDimmed = 2;
}  // namespace documented

// The setting's structure with `length` bytes of data after its header, as
// the system lays it out, sent as the system sends it: from another thread.
inline LRESULT SendPowerSetting(HWND hWnd, const GUID& setting, const void* pData, DWORD length) {
    std::vector<unsigned char> buffer(offsetof(POWERBROADCAST_SETTING, Data) + length + 1);
    auto* pSetting = reinterpret_cast<POWERBROADCAST_SETTING*>(buffer.data());
    pSetting->PowerSetting = setting;
    pSetting->DataLength = length;
    std::memcpy(pSetting->Data, pData, length);
    return SendFromAnotherThread(hWnd, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, reinterpret_cast<LPARAM>(pSetting));
}

inline LRESULT SendDisplayState(HWND hWnd, const GUID& setting, DWORD state) {
    return SendPowerSetting(hWnd, setting, &state, sizeof state);
}

// Pixels where the screen differs from the window's in-memory picture; the
// first of them is reported as a failure unless differences are expected.
inline int ScreenMismatches(const CSnowWnd& wnd, const RECT& rect, bool bExpectSame = true) {
    PumpMessages(20);
    CSceneBitmap shot;
    if (!shot.Create(rect.right - rect.left, rect.bottom - rect.top)) return -1;
    shot.CaptureScreen(rect.left, rect.top);
    const CBitmapSurface shown = shot.Surface();
    const CBitmapSurface drawn = wnd.Picture().Surface();
    int mismatches = 0;
    for (int y = 0; y < shot.Height(); ++y)
        for (int x = 0; x < shot.Width(); ++x)
            if (shown.GetPixel(x, y) != drawn.GetPixel(x, y)) {
                if (mismatches == 0 && bExpectSame) ADD_FAILURE() << "first difference at " << x << ", " << y;
                ++mismatches;
            }
    return mismatches;
}

// Every test starts from an empty profile under this program's name.
class WindowTest : public testing::Test {
protected:
    ~WindowTest() override { PumpMessages(); }

    void Store(const SettingValue& setting, int value) { WriteSetting(setting, value); }

    // What the screen shows in rect, as 0x00BBGGRR colours.
    static bool ScreenMatches(const RECT& rect, COLORREF (*expected)(int x, int y), int step = 7) {
        // Wine shows what a window drew once its queue is served.
        PumpMessages(20);
        CSceneBitmap shot;
        if (!shot.Create(rect.right - rect.left, rect.bottom - rect.top)) return false;
        shot.CaptureScreen(rect.left, rect.top);
        const CBitmapSurface surface = shot.Surface();
        for (int y = 0; y < shot.Height(); y += step)
            for (int x = 0; x < shot.Width(); x += step)
                if (surface.GetPixel(x, y) != expected(x, y)) return false;
        return true;
    }

    CTestApp m_app;
};
