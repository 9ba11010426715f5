#pragma once

#include <windows.h>

#include <string>

class CWnd;

// The one application object of a program: its start-up hooks, its message
// loop and its settings in the per-user registry. The object registers itself
// as the program's application when constructed; there is at most one at a time.
class CWinApp {
public:
    CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual ~CWinApp();

    // Called once at start-up. TRUE runs the message loop; FALSE ends the program.
    virtual BOOL InitInstance();
    // Runs the message loop until WM_QUIT and returns the quit code.
    virtual int Run();
    // Called when the program ends; the result becomes its exit code.
    virtual int ExitInstance();

    // From now on the profile lives under HKEY_CURRENT_USER\Software\(key)\(application name).
    void SetRegistryKey(const wchar_t* pszRegistryKey);
    // The stored REG_DWORD of section\entry, or nDefault when it is missing or
    // is not a 4-byte REG_DWORD. Creates the section's key path when missing.
    int GetProfileInt(const wchar_t* pszSection, const wchar_t* pszEntry, int nDefault);
    // Stores value as REG_DWORD, creating the keys as needed.
    BOOL WriteProfileInt(const wchar_t* pszSection, const wchar_t* pszEntry, int nValue);

    // The running module's file name without directory and extension.
    const std::wstring& AppName() const { return m_strAppName; }
    // HKEY_CURRENT_USER's subkey of section, or "" before SetRegistryKey.
    std::wstring SectionKeyPath(const wchar_t* pszSection) const;

    HINSTANCE m_hInstance;   // the program's module
    CWnd* m_pMainWnd;        // the window whose end ends the program; may be null

private:
    std::wstring m_strAppName;
    std::wstring m_strRegistryKey;  // empty until SetRegistryKey
};

// The application object, or null when there is none.
CWinApp* AfxGetApp();
// The module whose resources the program loads.
HINSTANCE AfxGetInstanceHandle();
