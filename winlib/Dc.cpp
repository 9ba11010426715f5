#include "Dc.h"

#include "Wnd.h"

CPaintDC::CPaintDC(CWnd* pWnd) : CDC(nullptr), m_ps{}, m_hWnd(pWnd->m_hWnd) { m_hDC = BeginPaint(m_hWnd, &m_ps); }

CPaintDC::~CPaintDC() { EndPaint(m_hWnd, &m_ps); }

CClientDC::CClientDC(CWnd* pWnd) : CDC(nullptr), m_hWnd(pWnd ? pWnd->m_hWnd : nullptr) { m_hDC = GetDC(m_hWnd); }

CClientDC::~CClientDC() {
    if (m_hDC) ReleaseDC(m_hWnd, m_hDC);
}
