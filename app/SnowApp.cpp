#include "SnowApp.h"

#include <cstdlib>

#include "config/SettingsTable.h"
#include "settings/SettingsDlg.h"
#include "window/FullScreenGroup.h"
#include "window/FullScreenSnowWnd.h"
#include "window/PreviewSnowWnd.h"

namespace {

// A window a preview can live in: one that exists, is not the desktop window,
// which nothing ever destroys, and lies in the desktop's tree, so that what
// is drawn in it can show (a message-only window shows nothing).
bool IsPreviewHost(HWND hWnd) {
    const HWND hDesktop = GetDesktopWindow();
    if (!hWnd || !IsWindow(hWnd) || hWnd == hDesktop) return false;
    return GetAncestor(GetAncestor(hWnd, GA_ROOT), GA_PARENT) == hDesktop;
}

// A window of this very process would keep the preview as long as the
// preview itself runs: it would never end.
bool BelongsToAnotherProcess(HWND hWnd) {
    DWORD dwProcessId = 0;
    return GetWindowThreadProcessId(hWnd, &dwProcessId) && dwProcessId != GetCurrentProcessId();
}

}  // namespace

BEGIN_MESSAGE_MAP(CSnowApp, CWinApp)
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

CSnowApp::CSnowApp() = default;

CSnowApp::~CSnowApp() = default;

BOOL CSnowApp::InitInstance() {
    SetRegistryKey(L"Olvenmark");
    if (__argc <= 1) {
        RunSettingsDialog();
        return FALSE;
    }
    switch (ParseMode(__argv[1])) {
    case SaverMode::Configure: RunSettingsDialog(); return FALSE;
    case SaverMode::Preview: return StartPreview(__argc > 2 ? __argv[2] : nullptr);
    case SaverMode::FullScreen: return StartFullScreen();
    case SaverMode::None: break;
    }
    return FALSE;
}

SaverMode CSnowApp::ParseMode(const char* arg) {
    if (!arg) return SaverMode::None;
    if (*arg == '-' || *arg == '/') ++arg;
    switch (*arg) {
    case 'C':
    case 'c': return SaverMode::Configure;
    case 'P':
    case 'p': return SaverMode::Preview;
    case 'S':
    case 's': return SaverMode::FullScreen;
    default: return SaverMode::None;
    }
}

BOOL CSnowApp::StartPreview(const char* pszParentHandle) {
    if (!pszParentHandle) return FALSE;
    const HWND hParent = reinterpret_cast<HWND>(static_cast<INT_PTR>(std::atol(pszParentHandle)));
    if (!IsPreviewHost(hParent)) return FALSE;
    if (!BelongsToAnotherProcess(hParent)) {
        SetExitCode(kPreviewRefused);
        return FALSE;
    }
    CWnd* pParent = CWnd::FromHandle(hParent);

    auto* pPreview = new CPreviewSnowWnd;
    RECT client;
    ::GetClientRect(hParent, &client);
    // A failed creation has deleted the object already, also one whose parent
    // went while it was being made.
    if (!pPreview->Create(0, WS_CHILD | WS_VISIBLE, client, pParent)) {
        SetExitCode(kPreviewRefused);
        return FALSE;
    }
    m_pMainWnd = pPreview;
    return TRUE;
}

BOOL CSnowApp::StartFullScreen() {
    // One window per monitor; the primary's is the main window.
    CFullScreenSnowWnd* pSaver = CreateFullScreenWindows(MonitorRects);
    if (!pSaver) return FALSE;
    m_pMainWnd = pSaver;
    return TRUE;
}

void CSnowApp::RunSettingsDialog() {
    CSettingsDlg dlg(nullptr);
    dlg.m_nFrequency = ReadSetting(kSettingSpeed);
    dlg.m_bBlankScreen = ReadSetting(kSettingBlankScreen);
    dlg.m_nStarSpeed = ReadSetting(kSettingStarSpeed);
    dlg.m_nStarNumber = ReadSetting(kSettingStarNumber);
    m_pMainWnd = &dlg;
    const INT_PTR result = dlg.DoModal();
    // The window's end has let go of it, unless there never was a window.
    if (m_pMainWnd == &dlg) m_pMainWnd = nullptr;
    if (result != IDOK) return;
    WriteSetting(kSettingSpeed, dlg.m_nFrequency);
    WriteSetting(kSettingBlankScreen, dlg.m_bBlankScreen);
    WriteSetting(kSettingStarSpeed, dlg.m_nStarSpeed);
    WriteSetting(kSettingStarNumber, dlg.m_nStarNumber);
}
