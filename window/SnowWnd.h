#pragma once

#include <windows.h>

#include <vector>

#include "PlatformSources.h"
#include "SceneBitmap.h"
#include "snow/BitmapSurface.h"
#include "snow/Flake.h"
#include "snow/SceneBuffers.h"
#include "winlib/Wnd.h"

// The window in which snow falls: full screen, as a preview child, or inside
// the settings dialog. Its first paint takes what the window shows as the
// scene; a timer then moves and draws the flakes.
// Owns the flake array, both scene buffers and the in-memory picture, and
// releases them when destroyed. With auto-delete on, the object deletes itself
// after its platform window is gone.
class CSnowWnd : public CWnd {
public:
    explicit CSnowWnd(BOOL bAutoDelete);
    ~CSnowWnd() override;

    // Creates the platform window at rect (the parent's client coordinates,
    // or the screen's without a parent). FALSE when it could not be created;
    // an auto-delete object is gone by then.
    virtual BOOL Create(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd);

    // The settings dialog's repaint request: repaints at once when the value
    // (below 1 taken as 1) differs from the one held.
    void SetResolution(int nValue);
    // Stops the animation timer and starts it afresh.
    void RestartTimer();
    // One step of every active flake, in array order, on this surface.
    void StepAll(CPixelSurface& dc);
    void StepAll(CBitmapSurface& dc);

    // Steps the flakes on the window's device contexts pixel by pixel instead
    // of on the in-memory picture: the slow way, kept for measuring.
    void UseDirectDrawing(bool bDirect) { m_bDirectDrawing = bDirect; }
    // Where flakes take their time from; the system's counter unless set.
    void SetTickSource(CTickSource* pTicks) { m_pTicks = pTicks ? pTicks : &m_systemTicks; }

    int ActiveFlakes() const { return m_nFlakes; }
    int Capacity() const { return static_cast<int>(m_pFlakes.size()); }
    const CFlake* Flakes() const { return m_pFlakes.data(); }
    const CSceneBuffers& Scene() const { return m_scene; }
    BOOL BlankScreen() const { return m_bBlankScreen; }
    int Resolution() const { return m_nResolution; }
    BOOL SceneCaptured() const { return m_bSceneCaptured; }

    // Windows at least this wide get the snow window class and may show the
    // screen's picture; narrower ones are always blanked.
    static constexpr int kWideWindow = 800;
    // The one timer of a snow window.
    static constexpr UINT_PTR kTimerId = 1;

protected:
    void PostNcDestroy() override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();
    void OnTimer(UINT_PTR nIDEvent);

    DECLARE_MESSAGE_MAP()

private:
    // Steps 3 to 7 of a paint on surface: blank, size, all-white test,
    // one-time capture, flake count. fillBlack fills the client black.
    template <class Surface, class FillBlack>
    void SetUpScene(Surface& surface, const RECT& client, FillBlack fillBlack);
    // The in-memory picture fits the client area, or is made to; false when
    // no picture can be had and drawing goes to the device context.
    bool BitmapFits(const RECT& client);

    int m_nFlakes;                  // active flakes, the first m_nFlakes of the array; 0 until the first paint
    std::vector<CFlake> m_pFlakes;  // the flake array; its length is the capacity, fixed at construction
    BOOL m_bBlankScreen;            // "Blankscr" as read at construction
    int m_nResolution;              // "Resolution" as read at construction, at least 1
    BOOL m_bSceneCaptured;          // 1 once a paint has filled the scene buffers
    CSceneBuffers m_scene;          // background snapshot and occupancy grid; empty until the first paint
    int m_nWidth;                   // scene width in pixels, as the last paint found the client
    int m_nHeight;                  // scene height in pixels
    BOOL m_bAutoDelete;             // 1: deletes itself after its platform window is gone

    CSceneBitmap m_bitmap;  // what the window shows, kept in memory
    bool m_bDirectDrawing;  // true: no in-memory picture, pixels go through the device context
    CRuntimeRandom m_random;
    CSystemTicks m_systemTicks;
    CTickSource* m_pTicks;  // not owned; &m_systemTicks unless set

    static const wchar_t* s_pszClassName;  // the snow window class, once registered in this process
};
