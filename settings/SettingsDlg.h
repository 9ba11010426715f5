#pragma once

#include <windows.h>

#include <optional>

#include "AccessibleNames.h"
#include "ScaledTemplate.h"
#include "window/SnowWnd.h"
#include "winlib/Dialog.h"
#include "winlib/ScrollBar.h"

// The settings dialog: the banner, sliders for the flakes' speed and number,
// the "Blank screen" box, OK and Cancel, and a live preview that runs the
// saver with the stored settings. A hidden scroll bar carries "Speed" through
// the dialog. The members hold what the controls show; whoever runs the
// dialog fills them before and stores them after OK. Its template's layout
// (m_layout) fits it into the work area of its monitor and follows its
// monitor's scale; its sliders carry their groups' names for assistive
// technology (m_names). Owns the preview window object, the layout and the
// names; the icon is shared and never destroyed here.
class CSettingsDlg : public CDialog {
public:
    explicit CSettingsDlg(CWnd* pParent = nullptr);
    ~CSettingsDlg() override;

    // The embedded preview, for those who look at it.
    const CSnowWnd& Preview() const { return *m_wndPreview; }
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
    void OnDpiChanged(UINT nDpi, const RECT& rcSuggested);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    // The preview over its placeholder, on its own timer.
    void CreatePreview();

    HICON m_hIcon;
    std::optional<CSnowWnd> m_wndPreview;  // always holds one; not deleted when its window goes
    CScaledTemplate m_layout;              // the template at the dialog's scale, fitted to its work area
    CAccessibleNames m_names;              // the sliders' names for assistive technology
};
