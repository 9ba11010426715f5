#include <gtest/gtest.h>

#include "tests/win32/Win32TestSupport.h"

namespace {

// What a probe window reports about its end; outlives the probe.
struct LifeRecord {
    int nPostNcDestroy = 0;  // calls of PostNcDestroy
    bool bDeleted = false;   // the destructor ran
    bool bHwndClearedBeforeEnd = false;
};

// A heap window that deletes itself at its end, optionally refusing creation.
class CLifeProbe : public CWnd {
public:
    enum class Refusal { None, OnNcCreate, OnCreate };

    CLifeProbe(LifeRecord* pRecord, Refusal refusal) : m_pRecord(pRecord), m_refusal(refusal) {}
    ~CLifeProbe() override { m_pRecord->bDeleted = true; }

protected:
    void PostNcDestroy() override {
        ++m_pRecord->nPostNcDestroy;
        m_pRecord->bHwndClearedBeforeEnd = m_hWnd == nullptr && !CWnd::FromHandlePermanent(m_hLast);
        delete this;
    }
    LRESULT OnNcCreate(WPARAM, LPARAM) {
        m_hLast = m_hWnd;
        return m_refusal == Refusal::OnNcCreate ? FALSE : Default();
    }
    int OnCreate(LPCREATESTRUCT lpCreateStruct) {
        if (m_refusal == Refusal::OnCreate) return -1;
        return CWnd::OnCreate(lpCreateStruct);
    }

    DECLARE_MESSAGE_MAP()

private:
    LifeRecord* m_pRecord;
    Refusal m_refusal;
    HWND m_hLast = nullptr;
};

BEGIN_MESSAGE_MAP(CLifeProbe, CWnd)
    ON_MESSAGE(WM_NCCREATE, OnNcCreate)
    ON_WM_CREATE()
END_MESSAGE_MAP()

TEST(WindowLifetimeTest, AnAutoDeleteWindowGoesAfterItsLastMessage) {
    LifeRecord record;
    CLifeProbe* pProbe = new CLifeProbe(&record, CLifeProbe::Refusal::None);
    ASSERT_TRUE(pProbe->CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr));
    const HWND hWnd = pProbe->m_hWnd;
    EXPECT_EQ(pProbe, CWnd::FromHandlePermanent(hWnd));
    EXPECT_EQ(pProbe, CWnd::FromHandle(hWnd));
    EXPECT_FALSE(record.bDeleted);

    ::DestroyWindow(hWnd);
    EXPECT_EQ(1, record.nPostNcDestroy);
    EXPECT_TRUE(record.bDeleted);
    EXPECT_TRUE(record.bHwndClearedBeforeEnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
}

TEST(WindowLifetimeTest, AFailedCreationRunsPostNcDestroyOnce) {
    struct FailureCase {
        const char* name;
        const wchar_t* className;
        CLifeProbe::Refusal refusal;
    };
    const FailureCase kCases[] = {
        {"unknown class", L"no such class", CLifeProbe::Refusal::None},
        {"WM_NCCREATE refused", nullptr, CLifeProbe::Refusal::OnNcCreate},
        {"WM_CREATE refused", nullptr, CLifeProbe::Refusal::OnCreate},
    };
    for (const FailureCase& c : kCases) {
        SCOPED_TRACE(c.name);
        LifeRecord record;
        CLifeProbe* pProbe = new CLifeProbe(&record, c.refusal);
        EXPECT_FALSE(pProbe->CreateEx(0, c.className, L"", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr));
        EXPECT_EQ(1, record.nPostNcDestroy);
        EXPECT_TRUE(record.bDeleted);
    }
}

TEST(WindowLifetimeTest, TheMainWindowsEndPostsTheQuitMessage) {
    CTestApp app;
    LifeRecord record;
    CLifeProbe* pProbe = new CLifeProbe(&record, CLifeProbe::Refusal::None);
    ASSERT_TRUE(pProbe->CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr));
    app.m_pMainWnd = pProbe;
    pProbe->PostMessage(WM_CLOSE);
    EXPECT_EQ(0, app.Run());
    EXPECT_TRUE(record.bDeleted);
    EXPECT_EQ(nullptr, app.m_pMainWnd);
}

TEST(WindowLifetimeTest, AnObjectDestroyedFirstTakesItsWindowWithIt) {
    HWND hWnd = nullptr;
    {
        CWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr));
        hWnd = wnd.m_hWnd;
        EXPECT_TRUE(IsWindow(hWnd));
    }
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
}

TEST(WindowLifetimeTest, FromHandleWrapsAWindowOfNoObject) {
    const HWND hDesktop = GetDesktopWindow();
    CWnd* pWrapper = CWnd::FromHandle(hDesktop);
    ASSERT_NE(nullptr, pWrapper);
    EXPECT_EQ(hDesktop, pWrapper->m_hWnd);
    EXPECT_EQ(pWrapper, CWnd::FromHandle(hDesktop));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hDesktop));
    EXPECT_EQ(nullptr, CWnd::FromHandle(nullptr));
}

TEST(WindowClassTest, EachSetOfPropertiesIsRegisteredOnceUnderOneName) {
    const HCURSOR hArrow = LoadCursorW(nullptr, IDC_ARROW);
    const wchar_t* pszName = AfxRegisterWndClass(CS_VREDRAW, hArrow);
    EXPECT_EQ(pszName, AfxRegisterWndClass(CS_VREDRAW, hArrow));
    EXPECT_NE(std::wstring(pszName), AfxRegisterWndClass(CS_HREDRAW, hArrow));

    WNDCLASSW wc = {};
    ASSERT_TRUE(GetClassInfoW(AfxGetInstanceHandle(), pszName, &wc));
    EXPECT_EQ(static_cast<UINT>(CS_VREDRAW), wc.style);
    EXPECT_EQ(hArrow, wc.hCursor);
    EXPECT_EQ(nullptr, wc.hbrBackground);
}

TEST(WindowClassTest, TheDefaultClassHasTheArrowAndNoBackground) {
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr));
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(LoadCursorW(nullptr, IDC_ARROW)), GetClassLongPtrW(wnd.m_hWnd, GCLP_HCURSOR));
    EXPECT_EQ(0u, GetClassLongPtrW(wnd.m_hWnd, GCLP_HBRBACKGROUND));
}

}  // namespace
