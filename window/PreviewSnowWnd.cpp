#include "PreviewSnowWnd.h"

BEGIN_MESSAGE_MAP(CPreviewSnowWnd, CSnowWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CPreviewSnowWnd::CPreviewSnowWnd() : CSnowWnd(TRUE), m_hParent(nullptr) {}

CPreviewSnowWnd::~CPreviewSnowWnd() = default;

BOOL CPreviewSnowWnd::Create(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd) {
    m_hParent = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    if (!CSnowWnd::Create(dwExStyle, dwStyle, rect, pParentWnd)) return FALSE;
    if (HasItsParent()) return TRUE;
    DestroyWindow();  // deletes this object
    return FALSE;
}

bool CPreviewSnowWnd::HasItsParent() const { return ::IsWindow(m_hParent) && ::GetParent(m_hWnd) == m_hParent; }

void CPreviewSnowWnd::OnTimer(UINT_PTR nIDEvent) {
    if (!HasItsParent()) {
        DestroyWindow();  // deletes this object
        return;
    }
    CSnowWnd::OnTimer(nIDEvent);
}
