#include "PreviewSnowWnd.h"

#include "winlib/Dpi.h"

BEGIN_MESSAGE_MAP(CPreviewSnowWnd, CSnowWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CPreviewSnowWnd::CPreviewSnowWnd() : CSnowWnd(TRUE), m_hParent(nullptr) {}

CPreviewSnowWnd::~CPreviewSnowWnd() = default;

BOOL CPreviewSnowWnd::Create(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd) {
    m_hParent = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    // The platform may refuse a child of another awareness than its parent's,
    // which another program chose.
    BOOL bCreated = FALSE;
    {
        const CDpiAwarenessOf parentsAwareness(m_hParent);
        bCreated = CSnowWnd::Create(dwExStyle, dwStyle, rect, pParentWnd);
    }
    if (!bCreated) return FALSE;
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
