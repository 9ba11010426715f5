#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/SnowApp.h"
#include "res/Resource.h"
#include "tests/win32/Win32TestSupport.h"

namespace {

TEST(ParseModeTest, OnePrefixIsSkippedAndTheNextCharacterDecides) {
    struct ModeCase {
        const char* arg;
        SaverMode expected;
    };
    const ModeCase kCases[] = {
        {nullptr, SaverMode::None},
        {"", SaverMode::None},
        {"/s", SaverMode::FullScreen},
        {"-S", SaverMode::FullScreen},
        {"s", SaverMode::FullScreen},
        {"Screen", SaverMode::FullScreen},
        {"/P", SaverMode::Preview},
        {"p", SaverMode::Preview},
        {"/p:1234", SaverMode::Preview},
        {"/c", SaverMode::Configure},
        {"/c:1234", SaverMode::Configure},
        {"-C", SaverMode::Configure},
        {"c", SaverMode::Configure},
        // Only one prefix is skipped; a second one is no mode letter.
        {"//s", SaverMode::None},
        {"-/s", SaverMode::None},
        {"/-p", SaverMode::None},
        {"-", SaverMode::None},
        {"/", SaverMode::None},
        {" /s", SaverMode::None},
        {"/x", SaverMode::None},
        {"a", SaverMode::None},
        {"\xE7", SaverMode::None},
        {"\xC3\xA7", SaverMode::None},
        {"\\s", SaverMode::None},
    };
    for (const ModeCase& c : kCases) {
        EXPECT_EQ(c.expected, CSnowApp::ParseMode(c.arg)) << (c.arg ? c.arg : "(null)");
    }
}

// The four values the dialog edits.
struct Settings {
    int nSpeed, nBlank, nStarSpeed, nStarNumber;
};

// The saver's application object, counting the Help commands that reach it.
class CHelpCountingApp : public CSnowApp {
public:
    void OnHelp() override { ++m_nHelp; }

    int m_nHelp = 0;
};

// The saver's application object, with its settings under this test program's name.
class SettingsRunnerTest : public testing::Test {
protected:
    SettingsRunnerTest() {
        m_app.SetRegistryKey(L"Olvenmark");
        ClearProfile();
    }
    ~SettingsRunnerTest() override { ClearProfile(); }

    std::wstring ConfigKey() const { return m_app.SectionKeyPath(L"Config"); }
    void ClearProfile() { RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software\\Olvenmark\\" + m_app.AppName()).c_str()); }
    void Store(const wchar_t* pszName, int nValue) { m_app.WriteProfileInt(L"Config", pszName, nValue); }
    void Store(const Settings& s) {
        Store(L"Speed", s.nSpeed);
        Store(L"Blankscr", s.nBlank);
        Store(L"Star Speed", s.nStarSpeed);
        Store(L"Star Number", s.nStarNumber);
    }
    // The value as stored; false when there is none.
    bool Stored(const wchar_t* pszName, int& nValue) const {
        DWORD value = 0, size = sizeof value;
        if (RegGetValueW(HKEY_CURRENT_USER, ConfigKey().c_str(), pszName, RRF_RT_REG_DWORD, nullptr, &value, &size) !=
            ERROR_SUCCESS)
            return false;
        nValue = static_cast<int>(value);
        return true;
    }
    DWORD StoredValueCount() const {
        HKEY hKey = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, ConfigKey().c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS) return 0;
        DWORD count = 0;
        RegQueryInfoKeyW(hKey, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                         nullptr);
        RegCloseKey(hKey);
        return count;
    }
    void ExpectStored(const Settings& s) const {
        const struct {
            const wchar_t* pszName;
            int nExpected;
        } kValues[] = {{L"Speed", s.nSpeed},
                       {L"Blankscr", s.nBlank},
                       {L"Star Speed", s.nStarSpeed},
                       {L"Star Number", s.nStarNumber}};
        for (const auto& v : kValues) {
            int nValue = 0;
            EXPECT_TRUE(Stored(v.pszName, nValue))
                << "no value " << std::string(v.pszName, v.pszName + wcslen(v.pszName));
            EXPECT_EQ(v.nExpected, nValue) << std::string(v.pszName, v.pszName + wcslen(v.pszName));
        }
    }
    // Runs the settings dialog; script acts on it. Takes the quit message
    // that the dialog's end posts, as it is the main window, and says
    // whether there was one.
    bool RunDialog(std::function<void(HWND hDlg)> script) {
        RunWithDialogScript([this] { m_app.RunSettingsDialog(); }, std::move(script));
        return PumpMessages().bQuit;
    }

    CHelpCountingApp m_app;
};

Settings Shown(HWND hDlg) {
    return {GetScrollPos(GetDlgItem(hDlg, IDC_FREQUENCY), SB_CTL),
            static_cast<int>(SendDlgItemMessageW(hDlg, IDC_BLANK_SCREEN, BM_GETCHECK, 0, 0)),
            static_cast<int>(SendDlgItemMessageW(hDlg, IDC_STAR_SPEED, TBM_GETPOS, 0, 0)),
            static_cast<int>(SendDlgItemMessageW(hDlg, IDC_STAR_NUMBER, TBM_GETPOS, 0, 0))};
}

void ExpectShown(const Settings& expected, const Settings& shown) {
    EXPECT_EQ(expected.nSpeed, shown.nSpeed) << "scroll bar";
    EXPECT_EQ(expected.nBlank, shown.nBlank) << "box";
    EXPECT_EQ(expected.nStarSpeed, shown.nStarSpeed) << "speed slider";
    EXPECT_EQ(expected.nStarNumber, shown.nStarNumber) << "number slider";
}

TEST_F(SettingsRunnerTest, WithNothingStoredItShowsTheDefaultsAndOkStoresThem) {
    Settings shown = {};
    HWND hDialog = nullptr, hMainWhileOpen = nullptr;
    const bool bQuit = RunDialog([&](HWND hDlg) {
        shown = Shown(hDlg);
        hDialog = hDlg;
        hMainWhileOpen = m_app.m_pMainWnd ? m_app.m_pMainWnd->m_hWnd : nullptr;
        PostMessageW(hDlg, WM_COMMAND, IDOK, 0);
    });
    ExpectShown({100, 0, 50, 6}, shown);
    ExpectStored({100, 0, 50, 6});
    // The dialog is the main window while it runs; its end ends the message loop too.
    EXPECT_EQ(hDialog, hMainWhileOpen);
    EXPECT_EQ(nullptr, m_app.m_pMainWnd);
    EXPECT_TRUE(bQuit);
}

TEST_F(SettingsRunnerTest, StoredValuesAreBroughtIntoRangeByTheControlsAndStoredSoByOk) {
    struct RangeCase {
        Settings stored;
        Settings shownAndWritten;
    };
    const RangeCase kCases[] = {
        {{37, 1, 12, 80}, {37, 1, 12, 80}},       {{0, 0, 0, 0}, {0, 0, 0, 0}},
        {{100, 1, 100, 100}, {100, 1, 100, 100}}, {{250, 5, 150, 150}, {100, 0, 100, 100}},
        {{-3, -1, -5, -5}, {0, 0, 0, 0}},         {{INT_MAX, INT_MIN, INT_MIN, INT_MAX}, {100, 0, 0, 100}},
    };
    for (const RangeCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.stored.nSpeed << " " << c.stored.nBlank << " " << c.stored.nStarSpeed
                                        << " " << c.stored.nStarNumber);
        ClearProfile();
        Store(c.stored);
        // No control shows -1: a dialog that never opened cannot pass for one that shows 0.
        Settings shown = {-1, -1, -1, -1};
        RunDialog([&](HWND hDlg) {
            shown = Shown(hDlg);
            PostMessageW(hDlg, WM_COMMAND, IDOK, 0);
        });
        ExpectShown(c.shownAndWritten, shown);
        ExpectStored(c.shownAndWritten);
    }
}

TEST_F(SettingsRunnerTest, OkStoresWhatTheUserChanged) {
    RunDialog([&](HWND hDlg) {
        SendDlgItemMessageW(hDlg, IDC_STAR_SPEED, WM_KEYDOWN, VK_END, 0);
        SendDlgItemMessageW(hDlg, IDC_STAR_NUMBER, WM_KEYDOWN, VK_RIGHT, 0);
        SendDlgItemMessageW(hDlg, IDC_BLANK_SCREEN, BM_CLICK, 0, 0);
        // Enter on the focused OK button.
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 0);
    });
    ExpectStored({100, 1, 100, 7});
}

TEST_F(SettingsRunnerTest, EveryOtherEndStoresNothing) {
    struct EndCase {
        const char* name;
        void (*end)(HWND hDlg);
    };
    const EndCase kCases[] = {
        {"Cancel", [](HWND hDlg) { SendDlgItemMessageW(hDlg, IDCANCEL, BM_CLICK, 0, 0); }},
        {"Esc", [](HWND) { PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0); }},
        {"close box", [](HWND hDlg) { PostMessageW(hDlg, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const EndCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ClearProfile();
        bool bRan = false;
        RunDialog([&](HWND hDlg) {
            bRan = true;
            SendDlgItemMessageW(hDlg, IDC_STAR_SPEED, WM_KEYDOWN, VK_HOME, 0);
            SendDlgItemMessageW(hDlg, IDC_BLANK_SCREEN, BM_CLICK, 0, 0);
            c.end(hDlg);
        });
        EXPECT_TRUE(bRan);
        EXPECT_EQ(0u, StoredValueCount());
        EXPECT_EQ(nullptr, m_app.m_pMainWnd);
    }
}

// The dialog passes the command on to the application's map, whose entry
// calls OnHelp.
TEST_F(SettingsRunnerTest, TheHelpCommandReachesTheApplication) {
    LRESULT result = -1;
    int nHelpBefore = -1, nHelpAfter = -1;
    RunDialog([&](HWND hDlg) {
        nHelpBefore = m_app.m_nHelp;
        result = SendMessageW(hDlg, WM_COMMAND, ID_HELP, 0);
        nHelpAfter = m_app.m_nHelp;
        PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(0, nHelpBefore);
    EXPECT_EQ(1, nHelpAfter);
    EXPECT_EQ(0, result);
}

// ---- The preview asked for in a window of this very process

// The command line as InitInstance reads it, for as long as this lives.
class CCommandLine {
public:
    explicit CCommandLine(std::vector<std::string> args)
        : m_args(std::move(args)), m_nOldArgc(__argc), m_ppOldArgv(__argv) {
        for (std::string& arg : m_args) m_pointers.push_back(&arg[0]);
        m_pointers.push_back(nullptr);
        __argc = static_cast<int>(m_args.size());
        __argv = m_pointers.data();
    }
    ~CCommandLine() {
        __argc = m_nOldArgc;
        __argv = m_ppOldArgv;
    }
    CCommandLine(const CCommandLine&) = delete;
    CCommandLine& operator=(const CCommandLine&) = delete;

private:
    std::vector<std::string> m_args;
    std::vector<char*> m_pointers;
    int m_nOldArgc;
    char** m_ppOldArgv;
};

BOOL CALLBACK CountWindow(HWND, LPARAM lParam) {
    ++*reinterpret_cast<int*>(lParam);
    return TRUE;
}

// The top-level windows of this thread.
int ThreadWindows() {
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

BOOL CALLBACK FindImeWindow(HWND hWnd, LPARAM lParam) {
    wchar_t name[16] = {};
    GetClassNameW(hWnd, name, 16);
    if (std::wstring(name) != L"IME") return TRUE;
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
}

// A preview whose parent lives as long as the saver would never end: a
// window of the saver's own process is refused, with a code that says so,
// and nothing is made. The system's own IME window of the process is the one
// a fresh session gives a predictable handle.
TEST(PreviewStartTest, AParentOfThisProcessIsRefusedAndNothingIsLeft) {
    CSnowApp app;
    CPictureWnd picture({60, 60, 380, 300}, [](int, int) { return RGB(10, 20, 30); });
    HWND hIme = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindImeWindow, reinterpret_cast<LPARAM>(&hIme));
    struct OwnCase {
        const char* name;
        HWND hParent;
    };
    std::vector<OwnCase> cases = {{"a window of the saver", picture.m_hWnd}};
    if (hIme)
        cases.push_back({"the saver's IME window", hIme});
    else
        std::printf("this thread has no IME window\n");
    for (const OwnCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int nBefore = ThreadWindows();
        const CCommandLine line({"Tavrin.scr", "/p", std::to_string(reinterpret_cast<UINT_PTR>(c.hParent))});
        EXPECT_FALSE(app.InitInstance());
        EXPECT_EQ(CSnowApp::kPreviewRefused, app.ExitInstance());
        EXPECT_EQ(nullptr, app.m_pMainWnd);
        EXPECT_EQ(nullptr, GetWindow(c.hParent, GW_CHILD));
        EXPECT_EQ(nBefore, ThreadWindows());
        EXPECT_FALSE(PumpMessages().bQuit);
    }
}

}  // namespace
