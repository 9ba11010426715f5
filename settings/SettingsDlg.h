#pragma once

#include <windows.h>

#include "window/SnowWnd.h"
#include "winlib/Dialog.h"
#include "winlib/ScrollBar.h"

// The settings dialog: the banner, sliders for the flakes' speed and number,
// the "Blank screen" box, OK and Cancel, and a live preview that runs the
// saver with the stored settings. A hidden scroll bar carries "Speed" through
// the dialog. The members hold what the controls show; whoever runs the
// dialog fills them before and stores them after OK. Owns the preview
// window object; the icon is shared and never destroyed here.
class CSettingsDlg : public CDialog {
public:
    explicit CSettingsDlg(CWnd* pParent = nullptr);
    ~CSettingsDlg() override;

    // The embedded preview, for those who look at it.
    const CSnowWnd& Preview() const { return m_wndPreview; }
    HICON Icon() const { return m_hIcon; }

    CScrollBar m_ctlFrequency;  // the hidden scroll bar, bound at the first exchange
    int m_nFrequency;           // its position: "Speed"
    int m_bBlankScreen;         // the box: 0 cleared, 1 ticked
    int m_nStarSpeed;           // the speed slider's position
    int m_nStarNumber;          // the number slider's position

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

    DECLARE_MESSAGE_MAP()

private:
    HICON m_hIcon;
    CSnowWnd m_wndPreview;  // not deleted when its window goes
};
