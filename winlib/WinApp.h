#pragma once

#include <windows.h>

#include <string>

#include "CmdTarget.h"
#include "MessageMap.h"

class CWnd;

// The standard Help command.
constexpr UINT ID_HELP = 0xE146;

// The one application object of a program: its start-up hooks, its message
// loop and its settings in the per-user registry. The object registers itself
// as the program's application when constructed; there is at most one at a time.
// Its message map takes the commands that no window of a dialog handles.
class CWinApp : public CCmdTarget {
public:
    CWinApp();
    ~CWinApp() override;

    // Called once at start-up. TRUE runs the message loop; FALSE ends the program.
    virtual BOOL InitInstance();
    // Runs the message loop until WM_QUIT, then gives what ExitInstance returns.
    virtual int Run();
    // Called when the program ends, after the message loop or after InitInstance
    // returned FALSE; the result is the program's exit code. This one returns
    // the code of the WM_QUIT that ended the loop; when no loop ended, the
    // code SetExitCode gave, 0 without one.
    virtual int ExitInstance();
    // The code of a program that ends without a message loop, as one that
    // InitInstance could not start.
    void SetExitCode(int nCode) { m_nQuitCode = nCode; }

    // Called inside the window procedure's catch when a handler let an
    // exception out (std::current_exception() gives it), with the message it
    // was handling; the result is that message's result. This one traces it
    // with AfxTraceWndProcException and gives 0.
    virtual LRESULT ProcessWndProcException(const MSG& msg);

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

    // The Help command (ID_HELP), for a map to route here; a program with
    // help overrides it. This one opens nothing: there is no help file.
    virtual void OnHelp();

    HINSTANCE m_hInstance;  // the program's module
    CWnd* m_pMainWnd;       // the window whose end ends the program; may be null

private:
    int m_nQuitCode;  // wParam of the WM_QUIT that ended Run's loop; until then SetExitCode's, or 0
    std::wstring m_strAppName;
    std::wstring m_strRegistryKey;  // empty until SetRegistryKey
};

// The application object, or null when there is none.
CWinApp* AfxGetApp();
// Tells the debugger and stderr which window and message let the exception
// being handled out of a window procedure, and what it said.
void AfxTraceWndProcException(const MSG& msg) noexcept;
// The module whose resources the program loads.
HINSTANCE AfxGetInstanceHandle();
// The module that holds the resource of this name and type: the program's own.
HINSTANCE AfxFindResourceHandle(const wchar_t* pszName, const wchar_t* pszType);
