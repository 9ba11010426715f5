#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestDialog.h"
#include "tests/win32/Win32TestSupport.h"
#include "winlib/Dialog.h"
#include "winlib/ScrollBar.h"

namespace {

// The test template with a member per control.
class CTestDlg : public CDialog {
public:
    CTestDlg() : CDialog(IDD_TEST) {}

    int m_nCheck = 0;
    int m_nSlider = 0;
    int m_nScroll = 0;
    bool m_bWithMissingControl = false;  // exchanges with a control the template lacks
    CScrollBar m_ctlScroll;
    std::vector<HWND> m_boundScrollBars;  // m_ctlScroll's window after each exchange

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, IDC_TEST_SCROLL, m_ctlScroll);
        m_boundScrollBars.push_back(m_ctlScroll.m_hWnd);
        DDX_Check(pDX, IDC_TEST_CHECK, m_nCheck);
        if (m_bWithMissingControl) {
            int nUnused = 0;
            DDX_Check(pDX, IDC_TEST_MISSING, nUnused);
        }
        DDX_Slider(pDX, IDC_TEST_SLIDER, m_nSlider);
        DDX_Scroll(pDX, IDC_TEST_SCROLL, m_nScroll);
    }
    BOOL OnInitDialog() override {
        // A scroll bar starts with an empty range; give it one before the exchange.
        SetScrollRange(::GetDlgItem(m_hWnd, IDC_TEST_SCROLL), SB_CTL, 0, 50, FALSE);
        return CDialog::OnInitDialog();
    }
};

// What the controls show.
struct Shown {
    int nCheck, nSlider, nScroll;
};
Shown ReadControls(HWND hDlg) {
    return {static_cast<int>(SendDlgItemMessageW(hDlg, IDC_TEST_CHECK, BM_GETCHECK, 0, 0)),
            static_cast<int>(SendDlgItemMessageW(hDlg, IDC_TEST_SLIDER, TBM_GETPOS, 0, 0)),
            GetScrollPos(GetDlgItem(hDlg, IDC_TEST_SCROLL), SB_CTL)};
}

void ChangeControls(HWND hDlg) {
    SendDlgItemMessageW(hDlg, IDC_TEST_CHECK, BM_SETCHECK, BST_CHECKED, 0);
    SendDlgItemMessageW(hDlg, IDC_TEST_SLIDER, TBM_SETPOS, TRUE, 33);
    SetScrollPos(GetDlgItem(hDlg, IDC_TEST_SCROLL), SB_CTL, 44, TRUE);
}

TEST(DialogTest, TheMembersAreShownThroughEachControlsOwnRules) {
    struct ShowCase {
        int nCheck, nSlider, nScroll;
        Shown expected;
    };
    const ShowCase kCases[] = {
        {0, 0, 0, {BST_UNCHECKED, 0, 0}},
        {1, 37, 25, {BST_CHECKED, 37, 25}},
        {2, 100, 50, {BST_INDETERMINATE, 100, 50}},
        // Outside 0..2 the box shows cleared; the trackbar and the scroll bar clamp.
        {3, 150, 51, {BST_UNCHECKED, 100, 50}},
        {-1, -5, -3, {BST_UNCHECKED, 0, 0}},
    };
    for (const ShowCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.nCheck << " " << c.nSlider << " " << c.nScroll);
        CTestDlg dlg;
        dlg.m_nCheck = c.nCheck;
        dlg.m_nSlider = c.nSlider;
        dlg.m_nScroll = c.nScroll;
        Shown shown = {};
        const INT_PTR result = DoModalWithScript(dlg, [&](HWND hDlg) {
            shown = ReadControls(hDlg);
            PostMessageW(hDlg, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(IDOK, result);
        EXPECT_EQ(c.expected.nCheck, shown.nCheck);
        EXPECT_EQ(c.expected.nSlider, shown.nSlider);
        EXPECT_EQ(c.expected.nScroll, shown.nScroll);
        // OK takes back what the controls show.
        EXPECT_EQ(c.expected.nCheck, dlg.m_nCheck);
        EXPECT_EQ(c.expected.nSlider, dlg.m_nSlider);
        EXPECT_EQ(c.expected.nScroll, dlg.m_nScroll);
    }
}

TEST(DialogTest, OkKeepsWhatTheControlsShowAndEveryOtherEndKeepsTheMembers) {
    struct EndCase {
        const char* name;
        void (*end)(HWND hDlg);
        INT_PTR result;
    };
    const EndCase kCases[] = {
        {"OK clicked", [](HWND hDlg) { SendDlgItemMessageW(hDlg, IDOK, BM_CLICK, 0, 0); }, IDOK},
        {"Enter", [](HWND) { PostMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 0); }, IDOK},
        {"Cancel clicked", [](HWND hDlg) { SendDlgItemMessageW(hDlg, IDCANCEL, BM_CLICK, 0, 0); }, IDCANCEL},
        {"Esc", [](HWND) { PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0); }, IDCANCEL},
        {"close box", [](HWND hDlg) { PostMessageW(hDlg, WM_SYSCOMMAND, SC_CLOSE, 0); }, IDCANCEL},
    };
    for (const EndCase& c : kCases) {
        SCOPED_TRACE(c.name);
        CTestDlg dlg;
        dlg.m_nScroll = 10;
        const INT_PTR result = DoModalWithScript(dlg, [&](HWND hDlg) {
            // The keys go to the control with the focus, as a user's would.
            SetFocus(GetDlgItem(hDlg, IDC_TEST_CHECK));
            ChangeControls(hDlg);
            c.end(hDlg);
        });
        EXPECT_EQ(c.result, result);
        if (c.result == IDOK) {
            EXPECT_EQ(BST_CHECKED, dlg.m_nCheck);
            EXPECT_EQ(33, dlg.m_nSlider);
            EXPECT_EQ(44, dlg.m_nScroll);
        } else {
            EXPECT_EQ(0, dlg.m_nCheck);
            EXPECT_EQ(0, dlg.m_nSlider);
            EXPECT_EQ(10, dlg.m_nScroll);
        }
        EXPECT_EQ(nullptr, dlg.m_hWnd);
    }
}

TEST(DialogTest, OkDoesNotEndTheDialogWhenTheExchangeFails) {
    CTestDlg dlg;
    dlg.m_bWithMissingControl = true;
    bool bStillOpen = false;
    const INT_PTR result = DoModalWithScript(dlg, [&](HWND hDlg) {
        ChangeControls(hDlg);
        SendMessageW(hDlg, WM_COMMAND, IDOK, 0);
        bStillOpen = IsWindow(hDlg) && dlg.m_hWnd == hDlg;
        SendMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_TRUE(bStillOpen);
    EXPECT_EQ(IDCANCEL, result);
    // The exchange stopped at the missing control: the box came back, the rest did not.
    EXPECT_EQ(BST_CHECKED, dlg.m_nCheck);
    EXPECT_EQ(0, dlg.m_nSlider);
    EXPECT_EQ(0, dlg.m_nScroll);
}

TEST(DialogTest, TheControlObjectIsBoundOnceAndTakesTheControlsMessages) {
    CTestDlg dlg;
    HWND hScroll = nullptr;
    CScrollBar* pFromHandle = nullptr;
    DoModalWithScript(dlg, [&](HWND hDlg) {
        hScroll = GetDlgItem(hDlg, IDC_TEST_SCROLL);
        pFromHandle = CScrollBar::FromHandle(hScroll);
        dlg.m_ctlScroll.SetScrollPos(20);
        PostMessageW(hDlg, WM_COMMAND, IDOK, 0);
    });
    ASSERT_NE(nullptr, hScroll);
    EXPECT_EQ((std::vector<HWND>{hScroll, hScroll}), dlg.m_boundScrollBars);
    EXPECT_EQ(&dlg.m_ctlScroll, pFromHandle);
    EXPECT_EQ(20, dlg.m_nScroll);
    // The control's end let go of the object.
    EXPECT_EQ(nullptr, dlg.m_ctlScroll.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hScroll));
}

TEST(DialogTest, ScrollPositionCallsOnAWindowThatIsNoScrollBarDoNothing) {
    CTestDlg dlg;
    int nBefore = -1, nQueried = -1, nAfter = -1;
    DoModalWithScript(dlg, [&](HWND hDlg) {
        const HWND hSlider = GetDlgItem(hDlg, IDC_TEST_SLIDER);
        SendMessageW(hSlider, TBM_SETPOS, TRUE, 40);
        CScrollBar* pSlider = CScrollBar::FromHandle(hSlider);
        nBefore = static_cast<int>(SendMessageW(hSlider, TBM_GETPOS, 0, 0));
        nQueried = pSlider->GetScrollPos();
        pSlider->SetScrollPos(90);
        nAfter = static_cast<int>(SendMessageW(hSlider, TBM_GETPOS, 0, 0));
        PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(40, nBefore);
    EXPECT_EQ(0, nQueried);
    EXPECT_EQ(40, nAfter);
}

TEST(DialogTest, AMissingTemplateGivesMinusOne) {
    CDialog dlg(IDD_TEST_MISSING);
    EXPECT_EQ(-1, dlg.DoModal());
    EXPECT_EQ(nullptr, dlg.m_hWnd);
}

TEST(DialogTest, CenterWindowCentresAnUnownedDialogOnTheWorkArea) {
    CTestDlg dlg;
    RECT window = {}, work = {};
    DoModalWithScript(dlg, [&](HWND hDlg) {
        SetWindowPos(hDlg, nullptr, 3, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        dlg.CenterWindow();
        GetWindowRect(hDlg, &window);
        PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_NEAR((work.left + work.right) / 2, (window.left + window.right) / 2, 1);
    EXPECT_NEAR((work.top + work.bottom) / 2, (window.top + window.bottom) / 2, 1);
}

// An application whose map takes the Help command.
class CHelpApp : public CTestApp {
public:
    int m_nHelp = 0;

protected:
    void OnHelpCommand() { ++m_nHelp; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHelpApp, CTestApp)
    ON_COMMAND(ID_HELP, OnHelpCommand)
END_MESSAGE_MAP()

TEST(DialogTest, CommandsTheDialogLeavesGoToTheApplication) {
    CHelpApp app;
    CTestDlg dlg;
    LRESULT helpResult = -1;
    DoModalWithScript(dlg, [&](HWND hDlg) {
        helpResult = SendMessageW(hDlg, WM_COMMAND, ID_HELP, 0);
        // Its own commands the dialog takes itself.
        SendMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(1, app.m_nHelp);
    EXPECT_EQ(0, helpResult);
}

}  // namespace
