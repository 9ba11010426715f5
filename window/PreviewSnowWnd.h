#pragma once

#include "SnowWnd.h"

// The preview inside a window of another program: a snow child that ends as
// soon as its parent is gone. The system destroys it with its parent, except
// when the parent goes while the child is being made: then the child may be
// left without one, and this window finds that out itself, at its creation
// and at every tick. Always deletes itself after its platform window is gone.
class CPreviewSnowWnd : public CSnowWnd {
public:
    CPreviewSnowWnd();
    ~CPreviewSnowWnd() override;

    // As CSnowWnd::Create, in the parent's DPI awareness; also FALSE when the
    // parent is gone by the time the window exists, and the object is gone
    // then too.
    BOOL Create(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd) override;

protected:
    void OnTimer(UINT_PTR nIDEvent);

    DECLARE_MESSAGE_MAP()

private:
    // The parent still exists and is still this window's parent.
    bool HasItsParent() const;

    HWND m_hParent;  // the window it was made in; not owned
};
