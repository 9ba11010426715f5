// Which class a snow window gets depends on the windows created before it in
// the process, so this program makes its windows in one sequence of its own.
#include <string>

#include "WindowTestSupport.h"

namespace {

std::wstring ClassOf(const CWnd& wnd) {
    wchar_t name[128] = {};
    GetClassNameW(wnd.m_hWnd, name, 128);
    return name;
}

// A cursor that failed to load would match a class with none.
bool HasTransparentCursor(const CWnd& wnd) {
    const HCURSOR hTransparent = LoadCursorW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(129));
    return hTransparent && GetClassLongPtrW(wnd.m_hWnd, GCLP_HCURSOR) == reinterpret_cast<ULONG_PTR>(hTransparent);
}

using SnowWndClassSequenceTest = WindowTest;

TEST_F(SnowWndClassSequenceTest, TheFirstWideWindowRegistersTheClassForEveryLaterWindow) {
    CSnowWnd narrowFirst(FALSE);
    ASSERT_TRUE(narrowFirst.Create(0, WS_POPUP, MakeRect(0, 0, 799, 100), nullptr));
    EXPECT_FALSE(HasTransparentCursor(narrowFirst));
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(LoadCursorW(nullptr, IDC_ARROW)),
              GetClassLongPtrW(narrowFirst.m_hWnd, GCLP_HCURSOR));

    CSnowWnd wide(FALSE);
    ASSERT_TRUE(wide.Create(0, WS_POPUP, MakeRect(0, 0, 800, 100), nullptr));
    EXPECT_TRUE(HasTransparentCursor(wide));
    EXPECT_NE(ClassOf(narrowFirst), ClassOf(wide));

    CSnowWnd wideAgain(FALSE);
    ASSERT_TRUE(wideAgain.Create(0, WS_POPUP, MakeRect(0, 0, 1000, 100), nullptr));
    EXPECT_EQ(ClassOf(wide), ClassOf(wideAgain));

    CSnowWnd narrowLater(FALSE);
    ASSERT_TRUE(narrowLater.Create(0, WS_POPUP, MakeRect(0, 0, 200, 100), nullptr));
    EXPECT_EQ(ClassOf(wide), ClassOf(narrowLater));
}

}  // namespace
