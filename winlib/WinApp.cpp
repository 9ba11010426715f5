#include "WinApp.h"

#include <cstdio>
#include <exception>
#include <vector>

namespace {

CWinApp* g_pApp = nullptr;

// The running module's path; GetModuleFileName truncates silently, so grow until it fits.
std::wstring ModulePath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return std::wstring();
        if (length < buffer.size()) return std::wstring(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

std::wstring FileTitle(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos) name.erase(dot);
    return name;
}

}  // namespace

CWinApp::CWinApp()
    : m_hInstance(GetModuleHandleW(nullptr)),
      m_pMainWnd(nullptr),
      m_nQuitCode(0),
      m_strAppName(FileTitle(ModulePath())) {
    g_pApp = this;
}

CWinApp::~CWinApp() {
    if (g_pApp == this) g_pApp = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() {
    MSG msg = {};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // GetMessage fails only for a bad filter or window; leave with 0 then.
    m_nQuitCode = msg.message == WM_QUIT ? static_cast<int>(msg.wParam) : 0;
    return ExitInstance();
}

int CWinApp::ExitInstance() { return m_nQuitCode; }

void CWinApp::OnHelp() {}

LRESULT CWinApp::ProcessWndProcException(const MSG& msg) {
    AfxTraceWndProcException(msg);
    return 0;
}

void CWinApp::SetRegistryKey(const wchar_t* pszRegistryKey) {
    m_strRegistryKey = pszRegistryKey ? pszRegistryKey : L"";
}

std::wstring CWinApp::SectionKeyPath(const wchar_t* pszSection) const {
    if (m_strRegistryKey.empty()) return std::wstring();
    return L"Software\\" + m_strRegistryKey + L"\\" + m_strAppName + L"\\" + pszSection;
}

int CWinApp::GetProfileInt(const wchar_t* pszSection, const wchar_t* pszEntry, int nDefault) {
    const std::wstring path = SectionKeyPath(pszSection);
    if (path.empty()) return nDefault;
    HKEY hKey = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                        nullptr, &hKey, nullptr) != ERROR_SUCCESS)
        return nDefault;
    DWORD type = REG_NONE;
    DWORD value = 0;
    DWORD size = sizeof value;
    const LONG result = RegQueryValueExW(hKey, pszEntry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(hKey);
    // A shorter value of another type succeeds with part of the buffer left as it was.
    if (result != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value) return nDefault;
    return static_cast<int>(value);
}

BOOL CWinApp::WriteProfileInt(const wchar_t* pszSection, const wchar_t* pszEntry, int nValue) {
    const std::wstring path = SectionKeyPath(pszSection);
    if (path.empty()) return FALSE;
    HKEY hKey = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &hKey,
                        nullptr) != ERROR_SUCCESS)
        return FALSE;
    const DWORD value = static_cast<DWORD>(nValue);
    const LONG result =
        RegSetValueExW(hKey, pszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(hKey);
    return result == ERROR_SUCCESS;
}

CWinApp* AfxGetApp() { return g_pApp; }

HINSTANCE AfxGetInstanceHandle() { return g_pApp ? g_pApp->m_hInstance : GetModuleHandleW(nullptr); }

HINSTANCE AfxFindResourceHandle(const wchar_t*, const wchar_t*) { return AfxGetInstanceHandle(); }

void AfxTraceWndProcException(const MSG& msg) noexcept {
    const char* pszWhat = nullptr;
    const std::exception_ptr pException = std::current_exception();
    if (pException) {
        try {
            std::rethrow_exception(pException);
        } catch (const std::exception& e) {
            pszWhat = e.what();
        } catch (...) {
        }
    }
    char line[512];
    std::snprintf(line, sizeof line, "window %p, message 0x%04X: %s%s%s left the handler\n",
                  static_cast<void*>(msg.hwnd), msg.message, pszWhat ? "exception \"" : "",
                  pszWhat ? pszWhat : "an exception of no standard type", pszWhat ? "\"" : "");
    OutputDebugStringA(line);
    std::fputs(line, stderr);
    std::fflush(stderr);
}
