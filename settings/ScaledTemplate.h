#pragma once

#include <windows.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "Banner.h"
#include "settings/layout/SettingsLayout.h"
#include "winlib/Dc.h"
#include "winlib/DialogTemplate.h"

class CDialog;

// The settings dialog's template laid out at the dialog's scale: the template,
// the controls made of it, their font where the dialog manager's is not the
// scale's (after a change of scale, or where the template's raster face lacks
// the scale's size) and the banner at the size of its frame. It pairs the
// controls with the template's items, fits the dialog into the work area of
// its monitor, and lays it out afresh at another DPI; the arithmetic is
// settings/layout's. Owns the font and the banner's copy; the controls are
// the dialog's.
class CScaledTemplate {
public:
    // Pairs the dialog's controls with its template's items: false, and none
    // paired, when they do not match or the banner or placeholder is missing.
    bool Match(const CDialog& dialog, UINT nPlaceID);
    bool IsMatched() const { return !m_aControls.empty(); }

    // The dialog manager's layout, given up height until it fits the work
    // area of the dialog's monitor; the window keeps its top left. Where the
    // dialog manager's raster font is not of the size the scale asks, the
    // template laid out afresh in a font of that size instead.
    void FitIntoWorkArea();
    // The template laid out in a font of nDpi and fitted into the work area of
    // the monitor of rcSuggested, the window at its top left. False, with
    // nothing changed, when unmatched or without a font.
    bool Rescale(UINT nDpi, const RECT& rcSuggested);
    // Gives the banner control its own bitmap back, before the controls go.
    void Restore() { m_banner.Restore(); }

private:
    // The dialog manager's font for the dialog.
    HFONT DialogFont() const;
    // Whether the dialog manager's font, made at nDpi, is of another size
    // than the template's size in points asks there.
    bool LacksSizeAt(UINT nDpi) const;
    // Gives the controls the template's font at nDpi, in a scalable face where
    // the template's has no such size. Gives its base units; 0 by 0, with
    // nothing changed, when it cannot be made.
    SIZE UseFontFor(UINT nDpi);
    // The template laid out at these base units, not fitted.
    CSettingsLayout TemplateLayout(SIZE base) const;
    // Moves the controls where the layout puts them and shows the banner in its place.
    void Apply(const CSettingsLayout& layout);
    // The template at these base units fitted into the work area for a frame
    // of this size, the window's top left at topLeft. Gives the frame the
    // window has then.
    SIZE LayOut(SIZE base, SIZE frame, POINT topLeft, const RECT& work);

    const CDialog* m_pDialog = nullptr;  // the dialog of the controls; not owned
    HWND m_hDlg = nullptr;
    CDialogTemplate m_template;
    std::vector<HWND> m_aControls;   // the template's controls, in template order; empty if unmatched
    CSettingsLayout m_shape;         // their kinds, the banner's and the placeholder's index; no places
    std::unique_ptr<CFont> m_pFont;  // the controls' font where not the dialog manager's; else null
    CBanner m_banner;
};
