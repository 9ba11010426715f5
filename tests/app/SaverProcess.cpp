#include "SaverProcess.h"

#include <algorithm>
#include <map>

#include "tests/win32/Win32TestSupport.h"

namespace {

// The process each live hook watches; the hook procedure has no other context.
std::map<HWINEVENTHOOK, CSaverProcess*>& Watched() {
    static std::map<HWINEVENTHOOK, CSaverProcess*> watched;
    return watched;
}

std::wstring Widen(const char* psz) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, psz, -1, nullptr, 0);
    std::wstring result(length > 0 ? length - 1 : 0, L'\0');
    if (length > 1) MultiByteToWideChar(CP_UTF8, 0, psz, -1, &result[0], length);
    return result;
}

// Waits for the slice, or less when a message or `hObject` is signalled.
void WaitSlice(HANDLE hObject, DWORD milliseconds) {
    MsgWaitForMultipleObjects(hObject ? 1 : 0, hObject ? &hObject : nullptr, FALSE, milliseconds, QS_ALLINPUT);
}

constexpr DWORD kSlice = 5;

struct ProcessWindows {
    DWORD dwProcessId;
    std::vector<HWND> windows;
};

BOOL CALLBACK AddVisibleWindow(HWND hWnd, LPARAM lParam) {
    auto* pFound = reinterpret_cast<ProcessWindows*>(lParam);
    DWORD dwProcessId = 0;
    GetWindowThreadProcessId(hWnd, &dwProcessId);
    if (dwProcessId == pFound->dwProcessId && IsWindowVisible(hWnd)) pFound->windows.push_back(hWnd);
    return TRUE;
}

}  // namespace

std::wstring SaverPath() { return L"Z:" + Widen(TAVRIN_SCR_PATH); }

std::vector<HWND> VisibleWindowsOf(DWORD dwProcessId) {
    ProcessWindows found = {dwProcessId, {}};
    EnumWindows(AddVisibleWindow, reinterpret_cast<LPARAM>(&found));
    return found.windows;
}

std::wstring ClassNameOf(HWND hWnd) {
    wchar_t name[256] = {};
    GetClassNameW(hWnd, name, 256);
    return name;
}

std::wstring TextOf(HWND hWnd) {
    wchar_t text[256] = {};
    GetWindowTextW(hWnd, text, 256);
    return text;
}

void PressAndReleaseKey(WORD vk) {
    INPUT keys[2] = {};
    keys[0].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = vk;
    keys[1] = keys[0];
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
}

bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds) {
    const DWORD start = GetTickCount();
    for (;;) {
        PumpMessages();
        if (done()) return true;
        if (GetTickCount() - start >= milliseconds) return false;
        WaitSlice(nullptr, kSlice);
    }
}

CSaverProcess::~CSaverProcess() {
    Terminate();
    Close();
}

bool CSaverProcess::Start(const std::wstring& strProgram, const std::wstring& strArguments) {
    std::wstring commandLine = L"\"" + strProgram + L"\"";
    if (!strArguments.empty()) commandLine += L" " + strArguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    // Suspended, so that the hook is in place before the program can make a window.
    if (!CreateProcessW(strProgram.c_str(), &commandLine[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                        nullptr, &startup, &m_info))
        return false;
    m_hHook = SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_SHOW, nullptr, &CSaverProcess::OnWinEvent,
                              m_info.dwProcessId, 0, WINEVENT_OUTOFCONTEXT);
    if (!m_hHook) {
        Terminate();
        return false;
    }
    Watched()[m_hHook] = this;
    ResumeThread(m_info.hThread);
    return true;
}

bool CSaverProcess::WaitForExit(DWORD milliseconds) {
    if (!m_info.hProcess) return true;
    const DWORD start = GetTickCount();
    for (;;) {
        PumpMessages();
        if (!IsRunning()) {
            // The server queues each event as the process makes the window,
            // so every one is here by now.
            PumpMessages();
            return true;
        }
        if (GetTickCount() - start >= milliseconds) return false;
        WaitSlice(m_info.hProcess, kSlice);
    }
}

bool CSaverProcess::IsRunning() const {
    return m_info.hProcess && WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT;
}

DWORD CSaverProcess::ExitCode() const {
    DWORD code = STILL_ACTIVE;
    if (m_info.hProcess) GetExitCodeProcess(m_info.hProcess, &code);
    return code;
}

namespace {

// A search of the visible top-level windows of one process.
struct WindowSearch {
    DWORD dwProcessId;
    const std::function<bool(HWND)>* pAccept;
    HWND hFound;
};

BOOL CALLBACK VisitWindow(HWND hWnd, LPARAM lParam) {
    auto* pSearch = reinterpret_cast<WindowSearch*>(lParam);
    DWORD dwProcessId = 0;
    GetWindowThreadProcessId(hWnd, &dwProcessId);
    if (dwProcessId != pSearch->dwProcessId || !IsWindowVisible(hWnd) || !(*pSearch->pAccept)(hWnd)) return TRUE;
    pSearch->hFound = hWnd;
    return FALSE;
}

}  // namespace

HWND CSaverProcess::WaitForWindow(const std::function<bool(HWND)>& accept, DWORD milliseconds) {
    WindowSearch search = {m_info.dwProcessId, &accept, nullptr};
    PumpUntil(
        [&] {
            EnumWindows(VisitWindow, reinterpret_cast<LPARAM>(&search));
            return search.hFound != nullptr || !IsRunning();
        },
        milliseconds);
    // The server queued its creation event before anyone could find it.
    PumpMessages();
    return search.hFound;
}

bool CSaverProcess::HasSeen(HWND hWnd) const {
    return std::any_of(m_seen.begin(), m_seen.end(), [hWnd](const SeenWindow& seen) { return seen.hWnd == hWnd; });
}

std::wstring CSaverProcess::SeenClasses() const {
    std::wstring classes;
    for (const SeenWindow& seen : m_seen)
        classes += L" \"" + (seen.strClass.empty() ? L"(gone)" : seen.strClass) + L"\"";
    return classes;
}

void CSaverProcess::Terminate() {
    if (!IsRunning()) return;
    TerminateProcess(m_info.hProcess, 1);
    WaitForSingleObject(m_info.hProcess, 5000);
}

void CALLBACK CSaverProcess::OnWinEvent(HWINEVENTHOOK hHook, DWORD, HWND hWnd, LONG idObject, LONG idChild, DWORD,
                                        DWORD) {
    if (idObject != OBJID_WINDOW || idChild != CHILDID_SELF || !hWnd) return;
    const auto found = Watched().find(hHook);
    if (found != Watched().end()) found->second->Record(hWnd);
}

// Which windows are the program's own. Under Wine a thread's first window
// brings two of the system's: the "Default IME" window (class "IME", top-level,
// never shown) and COM's message-only window; a short-lived message-only
// window may come and go as well; Wine 10 adds its input method's own window
// (class "Wine IME"). Child and message-only windows are not top-level (their
// parent is not the desktop) and are left out, and so are the input method's
// windows: their classes have the style CS_IME, which no program of ours
// gives a class, and class "IME" is the system's. A window already gone when
// its event is served counts, since nothing then shows that it was not one;
// one such is Wine's: when a window over the whole screen takes the focus,
// the X11 driver makes a message-only window in its thread and at once
// destroys it, after the window that took the focus (windowsBefore tells the
// ones that came before any window of the program's).
void CSaverProcess::Record(HWND hWnd) {
    if (HasSeen(hWnd)) return;
    // The events come in the order the program made the windows.
    const std::size_t windowsBefore =
        std::count_if(m_seen.begin(), m_seen.end(), [](const SeenWindow& seen) { return !seen.strClass.empty(); });
    if (!IsWindow(hWnd)) {
        m_seen.push_back({hWnd, L"", windowsBefore});
        return;
    }
    if (GetAncestor(hWnd, GA_PARENT) != GetDesktopWindow()) return;
    const std::wstring strClass = ClassNameOf(hWnd);
    if (strClass == L"IME" || (GetClassLongW(hWnd, GCL_STYLE) & CS_IME)) return;
    m_seen.push_back({hWnd, strClass, windowsBefore});
}

void CSaverProcess::Close() {
    if (m_hHook) {
        UnhookWinEvent(m_hHook);
        Watched().erase(m_hHook);
        m_hHook = nullptr;
    }
    if (m_info.hThread) CloseHandle(m_info.hThread);
    if (m_info.hProcess) CloseHandle(m_info.hProcess);
    m_info = {};
}
