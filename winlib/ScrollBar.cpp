#include "ScrollBar.h"

#include "HandleWrappers.h"

CScrollBar* CScrollBar::FromHandle(HWND hWnd) {
    if (!hWnd) return nullptr;
    if (auto* pBar = dynamic_cast<CScrollBar*>(FromHandlePermanent(hWnd))) return pBar;
    return WrapperFor<CScrollBar>(hWnd);
}

int CScrollBar::GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }

int CScrollBar::SetScrollPos(int nPos, BOOL bRedraw) { return ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw); }

void CScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw) {
    ::SetScrollRange(m_hWnd, SB_CTL, nMinPos, nMaxPos, bRedraw);
}
