// The built saver started as a program of its own, in each of its modes.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "SaverProcess.h"
#include "tests/window/WindowTestSupport.h"

namespace {

constexpr DWORD kWindowWait = 5000;  // for a window to appear
constexpr DWORD kExitWait = 5000;    // for the end after what ends it
constexpr DWORD kQuietWait = 10000;  // for the end of a run that has nothing to do
constexpr DWORD kStillWait = 300;    // a run that must go on is watched this long
constexpr POINT kFirstMouse = {300, 200};

constexpr int kNotStored = -1;

std::wstring AppKeyPath(const std::wstring& strApp) { return L"Software\\Olvenmark\\" + strApp; }

// The stored REG_DWORD of the program's settings, or kNotStored.
int Stored(const std::wstring& strApp, const wchar_t* pszName) {
    DWORD value = 0;
    DWORD size = sizeof value;
    const std::wstring key = AppKeyPath(strApp) + L"\\Config";
    const LSTATUS status =
        RegGetValueW(HKEY_CURRENT_USER, key.c_str(), pszName, RRF_RT_REG_DWORD, nullptr, &value, &size);
    return status == ERROR_SUCCESS ? static_cast<int>(value) : kNotStored;
}

void Store(const std::wstring& strApp, const wchar_t* pszName, DWORD value) {
    const std::wstring key = AppKeyPath(strApp) + L"\\Config";
    RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), pszName, REG_DWORD, &value, sizeof value);
}

void ClearSettings(const std::wstring& strApp) { RegDeleteTreeW(HKEY_CURRENT_USER, AppKeyPath(strApp).c_str()); }

// A message to a window of the saver, given up after a while: a hung saver
// fails the test instead of hanging it.
LRESULT Send(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(hWnd, message, wParam, lParam, SMTO_ABORTIFHUNG, 2000, &result);
    return static_cast<LRESULT>(result);
}

testing::AssertionResult SameRect(const RECT& expected, const RECT& actual) {
    if (EqualRect(&expected, &actual)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "expected (" << expected.left << ", " << expected.top << ")-("
                                       << expected.right << ", " << expected.bottom << "), got (" << actual.left << ", "
                                       << actual.top << ")-(" << actual.right << ", " << actual.bottom << ")";
}

bool IsDialog(HWND hWnd) { return ClassNameOf(hWnd) == L"#32770"; }
bool IsAnyWindow(HWND) { return true; }

// The children of the dialog that are none of the controls its template makes.
std::vector<HWND> ChildrenOutsideTheTemplate(HWND hDlg) {
    const std::wstring kTemplateClasses[] = {L"Button", L"Static", L"ScrollBar", L"msctls_trackbar32"};
    std::vector<HWND> children;
    for (HWND hChild = GetWindow(hDlg, GW_CHILD); hChild; hChild = GetWindow(hChild, GW_HWNDNEXT)) {
        const std::wstring strClass = ClassNameOf(hChild);
        const auto isClass = [&](const std::wstring& name) { return lstrcmpiW(name.c_str(), strClass.c_str()) == 0; };
        const bool bTemplate = std::any_of(std::begin(kTemplateClasses), std::end(kTemplateClasses), isClass);
        if (!bTemplate) children.push_back(hChild);
    }
    return children;
}

// What the dialog's controls show, in the units stored.
struct ControlValues {
    int speed;       // scroll bar 1002
    int blank;       // box 1008
    int starSpeed;   // slider 1010
    int starNumber;  // slider 1012
};

ControlValues ShownValues(HWND hDlg) {
    return {static_cast<int>(Send(GetDlgItem(hDlg, 1002), SBM_GETPOS)),
            Send(GetDlgItem(hDlg, 1008), BM_GETCHECK) == BST_CHECKED ? 1 : 0,
            static_cast<int>(Send(GetDlgItem(hDlg, 1010), TBM_GETPOS)),
            static_cast<int>(Send(GetDlgItem(hDlg, 1012), TBM_GETPOS))};
}

void SetShownValues(HWND hDlg, const ControlValues& values) {
    Send(GetDlgItem(hDlg, 1002), SBM_SETPOS, values.speed, TRUE);
    Send(GetDlgItem(hDlg, 1008), BM_SETCHECK, values.blank ? BST_CHECKED : BST_UNCHECKED);
    Send(GetDlgItem(hDlg, 1010), TBM_SETPOS, TRUE, values.starSpeed);
    Send(GetDlgItem(hDlg, 1012), TBM_SETPOS, TRUE, values.starNumber);
}

// The value names are spelled out: they are what other programs read.
void ExpectStored(const std::wstring& strApp, const ControlValues& expected) {
    EXPECT_EQ(expected.speed, Stored(strApp, L"Speed"));
    EXPECT_EQ(expected.blank, Stored(strApp, L"Blankscr"));
    EXPECT_EQ(expected.starSpeed, Stored(strApp, L"Star Speed"));
    EXPECT_EQ(expected.starNumber, Stored(strApp, L"Star Number"));
}

constexpr ControlValues kNothingStored = {kNotStored, kNotStored, kNotStored, kNotStored};
// What the dialog shows and stores from an empty registry.
constexpr ControlValues kDefaults = {100, 0, 50, 6};

// Every test starts from no settings of the saver or of its copy and leaves none.
class SaverTest : public testing::Test {
protected:
    static constexpr const wchar_t* kSaverApp = L"Tavrin";
    static constexpr const wchar_t* kCopyApp = L"Sleet";

    void SetUp() override {
        ClearSettings(kSaverApp);
        ClearSettings(kCopyApp);
    }
    void TearDown() override {
        ClearSettings(kSaverApp);
        ClearSettings(kCopyApp);
    }

    // The saver's window that `accept` picks; a failure names the arguments.
    static HWND StartAndFind(CSaverProcess& saver, const std::wstring& strArguments, bool (*accept)(HWND),
                             const std::wstring& strProgram = SaverPath()) {
        if (!saver.Start(strProgram, strArguments)) {
            ADD_FAILURE() << "cannot start " << Narrow(strProgram) << " " << Narrow(strArguments);
            return nullptr;
        }
        const HWND hWnd = saver.WaitForWindow(accept, kWindowWait);
        if (!hWnd)
            ADD_FAILURE() << "no window within " << kWindowWait << " ms for \"" << Narrow(strArguments)
                          << "\"; running: " << saver.IsRunning();
        return hWnd;
    }

    // The full-screen saver's window, with the mouse first put where the tests
    // say it first is: the platform may report it as the window appears.
    static HWND StartFullScreen(CSaverProcess& saver, const std::wstring& strArguments) {
        SetCursorPos(kFirstMouse.x, kFirstMouse.y);
        return StartAndFind(saver, strArguments, IsAnyWindow);
    }
};

// ---- The settings dialog

const wchar_t* const kDialogArguments[] = {L"", L"/c", L"/c:1234", L"-C", L"c"};

TEST_F(SaverTest, SettingsDialogOpensUnownedWithThePreviewOverItsPlace) {
    for (const wchar_t* pszArguments : kDialogArguments) {
        SCOPED_TRACE(testing::Message() << "arguments \"" << Narrow(pszArguments) << "\"");
        CSaverProcess saver;
        const HWND hDlg = StartAndFind(saver, pszArguments, IsDialog);
        ASSERT_NE(nullptr, hDlg);
        EXPECT_EQ(L"Olvenmark Tavrin 1.1", TextOf(hDlg));
        EXPECT_EQ(nullptr, GetWindow(hDlg, GW_OWNER));
        EXPECT_TRUE(saver.HasSeen(hDlg)) << "the window probe missed the dialog; it saw" << Narrow(saver.SeenClasses());

        const HWND hPlace = GetDlgItem(hDlg, 1006);
        ASSERT_NE(nullptr, hPlace);
        EXPECT_FALSE(IsWindowVisible(hPlace));
        const std::vector<HWND> previews = ChildrenOutsideTheTemplate(hDlg);
        ASSERT_EQ(1u, previews.size());
        EXPECT_TRUE(IsWindowVisible(previews[0]));
        EXPECT_TRUE(SameRect(WindowRectOf(hPlace), WindowRectOf(previews[0])));

        PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(saver.WaitForExit(kExitWait)) << "still running after Cancel";
        EXPECT_EQ(0u, saver.ExitCode());
    }
}

TEST_F(SaverTest, SettingsDialogHasItsControls) {
    struct ControlCase {
        int id;
        const wchar_t* pszClass;
        const wchar_t* pszText;
        bool visible;
    };
    const ControlCase kControls[] = {
        {IDOK, L"Button", L"OK", true},
        {IDCANCEL, L"Button", L"Cancel", true},
        {1002, L"ScrollBar", L"", false},
        {1006, L"Static", L"", false},
        {1008, L"Button", L"Blank screen", true},
        // Where the platform has no dynamic annotation of accessible names
        // (Wine), a slider's own text, which it never shows, carries its
        // group's name; on Windows it keeps the template's "Slider1".
        {1010, L"msctls_trackbar32", L"Speed", true},
        {1012, L"msctls_trackbar32", L"Number", true},
    };
    CSaverProcess saver;
    const HWND hDlg = StartAndFind(saver, L"/c", IsDialog);
    ASSERT_NE(nullptr, hDlg);
    for (const ControlCase& c : kControls) {
        SCOPED_TRACE(testing::Message() << "control " << c.id);
        const HWND hCtrl = GetDlgItem(hDlg, c.id);
        ASSERT_NE(nullptr, hCtrl);
        EXPECT_EQ(0, lstrcmpiW(c.pszClass, ClassNameOf(hCtrl).c_str())) << Narrow(ClassNameOf(hCtrl));
        EXPECT_EQ(c.pszText, TextOf(hCtrl));
        EXPECT_EQ(c.visible, IsWindowVisible(hCtrl) != FALSE);
    }
    for (const int id : {1010, 1012}) {
        SCOPED_TRACE(testing::Message() << "slider " << id);
        EXPECT_EQ(0, Send(GetDlgItem(hDlg, id), TBM_GETRANGEMIN));
        EXPECT_EQ(100, Send(GetDlgItem(hDlg, id), TBM_GETRANGEMAX));
    }
    EXPECT_EQ(BS_AUTOCHECKBOX, GetWindowLongW(GetDlgItem(hDlg, 1008), GWL_STYLE) & BS_TYPEMASK);
}

TEST_F(SaverTest, SettingsDialogShowsTheStoredSettings) {
    struct ShownCase {
        const char* name;
        ControlValues stored;  // kNotStored: none
        ControlValues shown;
    };
    const ShownCase kCases[] = {
        {"nothing stored", kNothingStored, kDefaults},
        {"each stored", {30, 1, 20, 70}, {30, 1, 20, 70}},
    };
    for (const ShownCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ClearSettings(kSaverApp);
        if (c.stored.speed != kNotStored) {
            Store(kSaverApp, L"Speed", c.stored.speed);
            Store(kSaverApp, L"Blankscr", c.stored.blank);
            Store(kSaverApp, L"Star Speed", c.stored.starSpeed);
            Store(kSaverApp, L"Star Number", c.stored.starNumber);
        }
        CSaverProcess saver;
        const HWND hDlg = StartAndFind(saver, L"/c", IsDialog);
        ASSERT_NE(nullptr, hDlg);
        const ControlValues shown = ShownValues(hDlg);
        EXPECT_EQ(c.shown.speed, shown.speed);
        EXPECT_EQ(c.shown.blank, shown.blank);
        EXPECT_EQ(c.shown.starSpeed, shown.starSpeed);
        EXPECT_EQ(c.shown.starNumber, shown.starNumber);
    }
}

TEST_F(SaverTest, OnlyOkStoresWhatTheControlsShow) {
    struct CloseCase {
        const char* name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool stores;
    };
    const CloseCase kCases[] = {
        {"OK", WM_COMMAND, IDOK, 0, true},
        {"Cancel", WM_COMMAND, IDCANCEL, 0, false},
        {"Esc", WM_KEYDOWN, VK_ESCAPE, 0x00010001, false},
        {"close box", WM_SYSCOMMAND, SC_CLOSE, 0, false},
    };
    const ControlValues kChanged = {42, 1, 73, 12};
    for (const CloseCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ClearSettings(kSaverApp);
        CSaverProcess saver;
        const HWND hDlg = StartAndFind(saver, L"/c", IsDialog);
        ASSERT_NE(nullptr, hDlg);
        SetShownValues(hDlg, kChanged);
        PostMessageW(hDlg, c.message, c.wParam, c.lParam);
        ASSERT_TRUE(saver.WaitForExit(kExitWait)) << "still running";
        EXPECT_EQ(0u, saver.ExitCode());
        ExpectStored(kSaverApp, c.stores ? kChanged : kNothingStored);
    }
}

// A copy of the saver under another file name, in a folder of its own.
class SaverCopyTest : public SaverTest {
protected:
    void SetUp() override {
        SaverTest::SetUp();
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        m_strFolder = std::wstring(temp) + L"saver_tests_" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(m_strFolder.c_str(), nullptr);
        m_strCopy = m_strFolder + L"\\" + kCopyApp + L".scr";
        ASSERT_TRUE(CopyFileW(SaverPath().c_str(), m_strCopy.c_str(), FALSE)) << GetLastError();
    }
    void TearDown() override {
        DeleteFileW(m_strCopy.c_str());
        RemoveDirectoryW(m_strFolder.c_str());
        SaverTest::TearDown();
    }

    std::wstring m_strFolder;
    std::wstring m_strCopy;
};

TEST_F(SaverCopyTest, CopiesUnderOtherNamesKeepSettingsOfTheirOwn) {
    struct CopyCase {
        const wchar_t* pszApp;
        std::wstring strProgram;
        int starNumber;
    };
    const CopyCase kCopies[] = {{kSaverApp, SaverPath(), 37}, {kCopyApp, m_strCopy, 81}};
    for (const CopyCase& c : kCopies) {
        SCOPED_TRACE(Narrow(c.pszApp));
        CSaverProcess saver;
        const HWND hDlg = StartAndFind(saver, L"/c", IsDialog, c.strProgram);
        ASSERT_NE(nullptr, hDlg);
        const HWND hNumber = GetDlgItem(hDlg, 1012);
        ASSERT_NE(nullptr, hNumber);
        Send(hNumber, TBM_SETPOS, TRUE, c.starNumber);
        ASSERT_EQ(c.starNumber, Send(hNumber, TBM_GETPOS));
        PostMessageW(hDlg, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(saver.WaitForExit(kExitWait)) << "still running after OK";
    }
    for (const CopyCase& c : kCopies) {
        SCOPED_TRACE(Narrow(c.pszApp));
        ExpectStored(c.pszApp, {kDefaults.speed, kDefaults.blank, kDefaults.starSpeed, c.starNumber});
    }
}

// ---- The preview in a window of another program

TEST_F(SaverTest, PreviewFillsTheGivenWindowAndEndsWithIt) {
    struct PreviewCase {
        const wchar_t* pszSwitch;  // before the handle
        const wchar_t* pszSuffix;  // after it, in the same argument
    };
    const PreviewCase kCases[] = {{L"/p ", L""}, {L"/p ", L"abc"}, {L"-P ", L""}};
    for (const PreviewCase& c : kCases) {
        auto pParent = std::make_unique<CPictureWnd>(MakeRect(100, 100, 400, 300), Pattern);
        ASSERT_TRUE(IsWindow(pParent->m_hWnd));
        const std::wstring strArguments =
            c.pszSwitch + std::to_wstring(reinterpret_cast<UINT_PTR>(pParent->m_hWnd)) + c.pszSuffix;
        SCOPED_TRACE(Narrow(strArguments));
        CSaverProcess saver;
        ASSERT_TRUE(saver.Start(SaverPath(), strArguments));
        // Shown at the end of its creation, so then in its place.
        HWND hChild = nullptr;
        const bool bAppeared = PumpUntil(
            [&] {
                hChild = GetWindow(pParent->m_hWnd, GW_CHILD);
                DWORD dwProcessId = 0;
                if (hChild) GetWindowThreadProcessId(hChild, &dwProcessId);
                return (dwProcessId == saver.Id() && IsWindowVisible(hChild)) || !saver.IsRunning();
            },
            kWindowWait);
        ASSERT_TRUE(bAppeared && saver.IsRunning()) << "no visible child of the saver within " << kWindowWait << " ms";
        EXPECT_TRUE(GetWindowLongW(hChild, GWL_STYLE) & WS_CHILD);
        RECT client;
        GetClientRect(pParent->m_hWnd, &client);
        MapWindowPoints(pParent->m_hWnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
        EXPECT_TRUE(SameRect(client, WindowRectOf(hChild)));

        pParent.reset();
        ASSERT_TRUE(saver.WaitForExit(kExitWait)) << "still running after its parent went";
        EXPECT_EQ(0u, saver.ExitCode());
    }
}

// The saver's visible child of hParent, or null.
HWND PreviewChildOf(HWND hParent, const CSaverProcess& saver) {
    for (HWND hChild = GetWindow(hParent, GW_CHILD); hChild; hChild = GetWindow(hChild, GW_HWNDNEXT)) {
        DWORD dwProcessId = 0;
        GetWindowThreadProcessId(hChild, &dwProcessId);
        if (dwProcessId == saver.Id() && IsWindowVisible(hChild)) return hChild;
    }
    return nullptr;
}

std::wstring PreviewArguments(HWND hParent) { return L"/p " + std::to_wstring(reinterpret_cast<UINT_PTR>(hParent)); }

// A preview that loses its parent ends this soon, whenever that happens.
constexpr DWORD kOrphanWait = 1000;

// The parent destroyed at moments spread from the saver's start to well after
// its preview has shown: before the saver looks at the handle, while the
// window is being made, and after. The spread is measured on this machine.
TEST_F(SaverTest, PreviewEndsWhenItsParentGoesAtAnyMomentOfItsStart) {
    DWORD shownAfter = 0;
    {
        CPictureWnd parent(MakeRect(100, 100, 400, 300), Pattern);
        CSaverProcess saver;
        const DWORD start = GetTickCount();
        ASSERT_TRUE(saver.Start(SaverPath(), PreviewArguments(parent.m_hWnd)));
        ASSERT_TRUE(PumpUntil([&] { return PreviewChildOf(parent.m_hWnd, saver) != nullptr; }, kWindowWait))
            << "no preview within " << kWindowWait << " ms";
        shownAfter = GetTickCount() - start;
    }
    constexpr int kMoments = 60;
    const DWORD spread = shownAfter * 3 / 2 + 20;
    std::string orphans;
    int nOrphans = 0;
    for (int i = 0; i < kMoments; ++i) {
        const DWORD moment = spread * i / (kMoments - 1);
        auto pParent = std::make_unique<CPictureWnd>(MakeRect(100, 100, 400, 300), Pattern);
        CSaverProcess saver;
        ASSERT_TRUE(saver.Start(SaverPath(), PreviewArguments(pParent->m_hWnd)));
        // Served meanwhile: the preview's creation sends the parent a message.
        PumpUntil([] { return false; }, moment);
        pParent.reset();
        if (!saver.WaitForExit(kOrphanWait)) {
            ++nOrphans;
            orphans += " " + std::to_string(moment);
        }
    }
    EXPECT_EQ(0, nOrphans) << nOrphans << " of " << kMoments << " previews still ran " << kOrphanWait
                           << " ms after their parent went, destroyed that many ms after the start:" << orphans
                           << " (shown after " << shownAfter << " ms)";
}

// The parent is the settings dialog of another saver process, which is killed.
TEST_F(SaverTest, PreviewEndsWhenItsParentsProcessIsKilled) {
    CSaverProcess host;
    const HWND hDlg = StartAndFind(host, L"/c", IsDialog);
    ASSERT_NE(nullptr, hDlg);
    CSaverProcess saver;
    ASSERT_TRUE(saver.Start(SaverPath(), PreviewArguments(hDlg)));
    ASSERT_TRUE(PumpUntil([&] { return PreviewChildOf(hDlg, saver) != nullptr || !saver.IsRunning(); }, kWindowWait));
    ASSERT_TRUE(saver.IsRunning()) << "ended before its parent went";
    host.Terminate();
    EXPECT_TRUE(saver.WaitForExit(kOrphanWait))
        << "still running " << kOrphanWait << " ms after its parent's process was killed";
}

// ---- Arguments that ask for nothing

// A handle that names no window now: one of a window that is gone.
UINT_PTR GoneWindowHandle() {
    const HWND hWnd = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(hWnd);
    return IsWindow(hWnd) ? 0 : reinterpret_cast<UINT_PTR>(hWnd);
}

// Handles that name a window, but none that a preview could live in: the
// desktop window, which is never destroyed, and a message-only window, which
// shows nothing.
TEST_F(SaverTest, ArgumentsThatAskForNoWindowEndAtOnceWithoutOne) {
    const UINT_PTR gone = GoneWindowHandle();
    ASSERT_NE(0u, gone);
    const HWND hMessageOnly =
        CreateWindowExW(0, L"Static", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hMessageOnly);
    const std::unique_ptr<std::remove_pointer_t<HWND>, BOOL(WINAPI*)(HWND)> messageOnly(hMessageOnly, DestroyWindow);
    const std::wstring kArguments[] = {L"//s",
                                       L"/x",
                                       L"-",
                                       L"/",
                                       L"\"\"",
                                       L"/p",
                                       L"/p 0",
                                       L"/p " + std::to_wstring(gone),
                                       L"/p:1234",
                                       PreviewArguments(GetDesktopWindow()),
                                       PreviewArguments(hMessageOnly)};
    for (const std::wstring& strArguments : kArguments) {
        SCOPED_TRACE(testing::Message() << "arguments " << Narrow(strArguments));
        CSaverProcess saver;
        ASSERT_TRUE(saver.Start(SaverPath(), strArguments));
        EXPECT_TRUE(saver.WaitForExit(kQuietWait)) << "still running after " << kQuietWait << " ms";
        EXPECT_EQ(0u, saver.ExitCode());
        EXPECT_TRUE(saver.SeenWindows().empty()) << "made windows:" << Narrow(saver.SeenClasses());
    }
}

// ---- Full screen

const wchar_t* const kFullScreenArguments[] = {L"/s", L"-S", L"s", L"Screen"};

TEST_F(SaverTest, FullScreenCoversTheScreenOnTop) {
    for (const wchar_t* pszArguments : kFullScreenArguments) {
        SCOPED_TRACE(testing::Message() << "arguments " << Narrow(pszArguments));
        CSaverProcess saver;
        const HWND hWnd = StartFullScreen(saver, pszArguments);
        ASSERT_NE(nullptr, hWnd);
        EXPECT_TRUE(saver.HasSeen(hWnd)) << "the window probe missed it; it saw" << Narrow(saver.SeenClasses());
        EXPECT_TRUE(SameRect(ScreenRect(), WindowRectOf(hWnd)));
        EXPECT_EQ(static_cast<LONG>(WS_POPUP), GetWindowLongW(hWnd, GWL_STYLE) & (WS_POPUP | WS_CHILD | WS_CAPTION));
        EXPECT_TRUE(GetWindowLongW(hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
        PostMessageW(hWnd, WM_KEYDOWN, 'A', 0x001E0001);
        ASSERT_TRUE(saver.WaitForExit(kExitWait)) << "still running after a key";
        EXPECT_EQ(0u, saver.ExitCode());
    }
}

// The cursor of the foreground thread after the window under it was asked for
// one; null is no cursor at all. The dialog shows that a cursor is seen.
TEST_F(SaverTest, FullScreenHidesTheCursorWhereTheDialogShowsOne) {
    struct CursorCase {
        const wchar_t* pszArguments;
        bool (*accept)(HWND);
        bool showsCursor;
    };
    const CursorCase kCases[] = {{L"/s", IsAnyWindow, false}, {L"/c", IsDialog, true}};
    for (const CursorCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "arguments " << Narrow(c.pszArguments));
        CSaverProcess saver;
        SetCursorPos(kFirstMouse.x, kFirstMouse.y);
        const HWND hWnd = StartAndFind(saver, c.pszArguments, c.accept);
        ASSERT_NE(nullptr, hWnd);
        ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == hWnd; }, kWindowWait)) << "never in the foreground";
        Send(hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        CURSORINFO info = {};
        info.cbSize = sizeof info;
        ASSERT_TRUE(GetCursorInfo(&info));
        EXPECT_EQ(c.showsCursor, info.hCursor != nullptr);
        EXPECT_TRUE(saver.IsRunning());
    }
}

// What ends the full-screen saver; before it, the same mouse position twice
// and a key's release, which must not.
struct TriggerCase {
    const char* name;
    void (*trigger)(HWND hWnd);
};

void PostKey(HWND hWnd) { PostMessageW(hWnd, WM_KEYDOWN, 'A', 0x001E0001); }
void PostSystemKey(HWND hWnd) { PostMessageW(hWnd, WM_SYSKEYDOWN, VK_MENU, 0x20380001); }
void PostButton(HWND hWnd) { PostMessageW(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(kFirstMouse.x, kFirstMouse.y)); }
void PostMoveAway(HWND hWnd) { PostMessageW(hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(kFirstMouse.x + 10, kFirstMouse.y)); }
void PostDeactivation(HWND hWnd) { PostMessageW(hWnd, WM_ACTIVATEAPP, FALSE, 0); }
void PressRealKey(HWND) { PressAndReleaseKey('A'); }
void MoveRealMouse(HWND) { SetCursorPos(kFirstMouse.x + 50, kFirstMouse.y + 50); }

// Real input on a bare display first takes the activation away, which ends the
// saver too: those cases show the whole path, the posted ones each handler.
const TriggerCase kTriggerCases[] = {
    {"posted key", PostKey},
    {"posted system key", PostSystemKey},
    {"posted button", PostButton},
    {"posted mouse move away", PostMoveAway},
    {"posted loss of activation", PostDeactivation},
    {"real key", PressRealKey},
    {"real mouse move", MoveRealMouse},
};

TEST_F(SaverTest, FullScreenEndsWithCodeZeroAtEachTrigger) {
    for (const TriggerCase& c : kTriggerCases) {
        SCOPED_TRACE(c.name);
        CSaverProcess saver;
        const HWND hWnd = StartFullScreen(saver, L"/s");
        ASSERT_NE(nullptr, hWnd);
        const LPARAM first = MAKELPARAM(kFirstMouse.x, kFirstMouse.y);
        PostMessageW(hWnd, WM_MOUSEMOVE, 0, first);
        PostMessageW(hWnd, WM_MOUSEMOVE, 0, first);
        PostMessageW(hWnd, WM_KEYUP, 'A', static_cast<LPARAM>(0xC01E0001u));
        EXPECT_FALSE(saver.WaitForExit(kStillWait)) << "ended before the trigger, code " << saver.ExitCode();
        ASSERT_TRUE(saver.IsRunning());
        c.trigger(hWnd);
        ASSERT_TRUE(saver.WaitForExit(kExitWait)) << "still running after the trigger";
        EXPECT_EQ(0u, saver.ExitCode());
    }
}

}  // namespace
