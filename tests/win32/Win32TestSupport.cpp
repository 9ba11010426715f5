#include "Win32TestSupport.h"

BEGIN_MESSAGE_MAP(CPictureWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CPictureWnd::OnPaint() {
    PAINTSTRUCT ps;
    const HDC hDC = BeginPaint(m_hWnd, &ps);
    RECT client;
    GetClientRect(&client);
    const int width = client.right;
    const int height = client.bottom;
    std::vector<DWORD> pixels(static_cast<std::size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = m_painter(x, y);
            pixels[static_cast<std::size_t>(y) * width + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(hDC, 0, 0, width, height, 0, 0, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
    EndPaint(m_hWnd, &ps);
}

namespace {

struct ModalScript {
    CDialog* pDialog;
    std::function<void(HWND)> script;
    DWORD dwStart;
    bool bRan;
};
ModalScript* g_pModalScript = nullptr;

void CALLBACK RunModalScript(HWND, UINT, UINT_PTR, DWORD) {
    ModalScript& run = *g_pModalScript;
    const HWND hDlg = run.pDialog->m_hWnd;
    if (!hDlg) return;
    if (GetTickCount() - run.dwStart > 10000) {
        EndDialog(hDlg, kModalTimedOut);
        return;
    }
    if (run.bRan || !IsWindowVisible(hDlg)) return;
    run.bRan = true;
    run.script(hDlg);
}

}  // namespace

INT_PTR DoModalWithScript(CDialog& dlg, std::function<void(HWND hDlg)> script) {
    ModalScript run = {&dlg, std::move(script), GetTickCount(), false};
    ModalScript* pOuter = g_pModalScript;
    g_pModalScript = &run;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, &RunModalScript);
    const INT_PTR result = dlg.DoModal();
    KillTimer(nullptr, timer);
    g_pModalScript = pOuter;
    return result;
}
