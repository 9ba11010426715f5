#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "tests/win32/Win32TestSupport.h"

namespace {

constexpr UINT kThrowStandard = WM_APP;   // a handler throws std::runtime_error
constexpr UINT kThrowOther = WM_APP + 1;  // a handler throws an int
constexpr UINT kAnswer = WM_APP + 2;      // a handler answers 5
constexpr const char* kWhat = "snow on the line";

// A window whose handlers throw for two messages.
class CThrowingWnd : public CWnd {
public:
    CThrowingWnd() { CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kThrowStandard) throw std::runtime_error(kWhat);
        if (message == kThrowOther) throw 7;
        if (message == kAnswer) return 5;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// An application that keeps what its exception handler was told.
class CCatchingApp : public CTestApp {
public:
    LRESULT ProcessWndProcException(const MSG& msg) override {
        ++m_nCalls;
        m_msg = msg;
        try {
            std::rethrow_exception(std::current_exception());
        } catch (const std::exception& e) {
            m_what = e.what();
        } catch (...) {
            m_what = "?";
        }
        if (m_bThrowAgain) throw std::logic_error("the handler failed too");
        return 99;
    }

    int m_nCalls = 0;
    MSG m_msg = {};
    std::string m_what;
    bool m_bThrowAgain = false;
};

std::string Hex(UINT message) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", message);
    return text;
}

// Without a handler of the application's own, the exception is traced and the
// message gives 0; the window lives on.
TEST(WndProcExceptionTest, TheDefaultTracesTheWindowTheMessageAndTheException) {
    struct TraceCase {
        const char* name;
        bool bApp;  // an application object exists
        UINT message;
        const char* pszSaid;  // what stderr names as the exception
    };
    const TraceCase kCases[] = {
        {"standard exception, application", true, kThrowStandard, "exception \"snow on the line\""},
        {"other exception, application", true, kThrowOther, "an exception of no standard type"},
        {"standard exception, no application", false, kThrowStandard, "exception \"snow on the line\""},
    };
    for (const TraceCase& c : kCases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CTestApp> pApp(c.bApp ? new CTestApp : nullptr);
        CThrowingWnd wnd;
        ASSERT_TRUE(IsWindow(wnd.m_hWnd));
        testing::internal::CaptureStderr();
        const LRESULT result = wnd.SendMessage(c.message, 1, 2);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(0, result);
        EXPECT_NE(std::string::npos, said.find(c.pszSaid)) << said;
        EXPECT_NE(std::string::npos, said.find("message " + Hex(c.message))) << said;
        char window[32];
        std::snprintf(window, sizeof window, "window %p", static_cast<void*>(wnd.m_hWnd));
        EXPECT_NE(std::string::npos, said.find(window)) << said;
        EXPECT_EQ(5, wnd.SendMessage(kAnswer));
    }
}

TEST(WndProcExceptionTest, TheApplicationsHandlerGivesTheResult) {
    CCatchingApp app;
    CThrowingWnd wnd;
    EXPECT_EQ(99, wnd.SendMessage(kThrowStandard, 3, 4));
    EXPECT_EQ(1, app.m_nCalls);
    EXPECT_EQ(wnd.m_hWnd, app.m_msg.hwnd);
    EXPECT_EQ(kThrowStandard, app.m_msg.message);
    EXPECT_EQ(3u, app.m_msg.wParam);
    EXPECT_EQ(4, app.m_msg.lParam);
    EXPECT_EQ(kWhat, app.m_what);
    EXPECT_EQ(5, wnd.SendMessage(kAnswer));
}

// An exception from the application's handler goes no further either.
TEST(WndProcExceptionTest, AnExceptionFromTheApplicationsHandlerIsTracedToo) {
    CCatchingApp app;
    app.m_bThrowAgain = true;
    CThrowingWnd wnd;
    testing::internal::CaptureStderr();
    const LRESULT result = wnd.SendMessage(kThrowOther);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(0, result);
    EXPECT_EQ(1, app.m_nCalls);
    EXPECT_NE(std::string::npos, said.find("exception \"the handler failed too\"")) << said;
    EXPECT_EQ(5, wnd.SendMessage(kAnswer));
}

}  // namespace
