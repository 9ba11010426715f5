#include <gtest/gtest.h>

#include "tests/win32/Win32TestSupport.h"

namespace {

// An application that counts its ends and may give an exit code of its own.
class CExitProbeApp : public CTestApp {
public:
    CExitProbeApp(bool bOwnCode, int nOwnCode) : m_bOwnCode(bOwnCode), m_nOwnCode(nOwnCode) {}

    int ExitInstance() override {
        ++m_nExits;
        return m_bOwnCode ? m_nOwnCode : CTestApp::ExitInstance();
    }

    int m_nExits = 0;

private:
    bool m_bOwnCode;
    int m_nOwnCode;
};

TEST(WinAppTest, RunEndsWithWhatExitInstanceReturns) {
    struct ExitCase {
        const char* name;
        int nQuitCode;  // posted with PostQuitMessage
        bool bOwnCode;  // ExitInstance gives nOwnCode rather than the base's result
        int nOwnCode;
        int nExpected;  // Run's result
    };
    const ExitCase kCases[] = {
        {"the quit code, by default", 42, false, 0, 42},
        {"a negative quit code, by default", -3, false, 0, -3},
        {"a quit code of 0, by default", 0, false, 0, 0},
        {"ExitInstance's own code over the quit code", 42, true, 7, 7},
        {"ExitInstance's own 0 over the quit code", 42, true, 0, 0},
    };
    for (const ExitCase& c : kCases) {
        SCOPED_TRACE(c.name);
        CExitProbeApp app(c.bOwnCode, c.nOwnCode);
        PostQuitMessage(c.nQuitCode);
        EXPECT_EQ(c.nExpected, app.Run());
        EXPECT_EQ(1, app.m_nExits);
    }
}

// The end of a program whose InitInstance refused to start: no loop has run.
TEST(WinAppTest, ExitInstanceWithoutALoopGivesZero) {
    CTestApp app;
    EXPECT_EQ(0, app.ExitInstance());
}

}  // namespace
