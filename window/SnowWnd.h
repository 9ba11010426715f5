#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "PlatformSources.h"
#include "SceneBitmap.h"
#include "snow/ChangedCells.h"
#include "snow/PausableTicks.h"
#include "snow/RefreshPacer.h"
#include "snow/SnowScene.h"
#include "snow/StepBudget.h"
#include "winlib/Wnd.h"

// The window in which snow falls: full screen, as a preview child, or inside
// the settings dialog. Create copies what the screen shows where the window
// is to be into the in-memory picture (unless the window is blanked anyway);
// every paint sets up the window's scene on that picture, the first taking it
// as the scene, and a timer then moves and draws the flakes. The window picks
// the surface they are drawn on, reads the settings and shows what was drawn.
// Owns its scene (the flakes and both scene buffers) and the in-memory
// picture, and releases them when destroyed. With auto-delete on, the object
// deletes itself after its platform window is gone.
class CSnowWnd : public CWnd {
public:
    // The flake array is sized for the primary screen.
    explicit CSnowWnd(BOOL bAutoDelete);
    // The flake array is sized for a screen of this size instead: the monitor
    // a full-screen window covers.
    CSnowWnd(BOOL bAutoDelete, int nScreenWidth, int nScreenHeight);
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
    // Stops the timer, and the flakes' time with it: a pause costs nothing, and
    // after it the flakes go on as if it had not been. Harmless when paused.
    void PauseAnimation();
    // Starts the timer and the flakes' time again and shows the whole picture
    // anew. Harmless when not paused.
    void ResumeAnimation();
    bool AnimationPaused() const { return m_ticks.IsPaused(); }

    // The current display mode of a monitor's device (the szDevice of its
    // MONITORINFOEXW), as EnumDisplaySettingsW with ENUM_CURRENT_SETTINGS
    // fills it; false where there is none.
    using DisplayModeQuery = std::function<bool(const wchar_t* pszDevice, DEVMODEW& mode)>;
    // Where the window reads the refresh rate of its monitor when it is made;
    // the system unless set, before Create.
    void SetDisplayModeQuery(DisplayModeQuery query) { m_displayModeQuery = std::move(query); }

    // Where ticks take their time from, which the scene's clock steps by; the
    // system's counter unless set. Ticks from elsewhere are no real time, so
    // with them no tick is held to the real time its steps take until
    // SetRealTimeQuery gives it a clock again.
    void SetTickSource(CTickSource* pTicks);
    // The real time in microseconds, from any origin, that a tick reads to
    // leave out what its steps cannot keep up with (CStepBudget): the
    // performance counter with the system's ticks; none, for no limit.
    using RealTimeQuery = std::function<std::int64_t()>;
    void SetRealTimeQuery(RealTimeQuery query) { m_realTimeQuery = std::move(query); }

    const CSnowScene& Scene() const { return m_scene; }
    // The display's refresh rate that ticks present at, as the system gave it
    // when the window was made (60 where it is unknown), or the limit below it.
    int RefreshRate() const { return m_pacer.Rate(); }
    // From now on ticks present at most nMaxRate times a second, where that is
    // below the display's rate; 0 lifts the limit. The flakes' steps stay.
    void LimitPresentRate(int nMaxRate);
    // How many ticks have shown the picture so far.
    long long Presents() const { return m_nPresents; }
    // What the window shows, as drawn in memory.
    const CSceneBitmap& Picture() const { return m_bitmap; }
    BOOL BlankScreen() const { return m_bBlankScreen; }
    int Resolution() const { return m_nResolution; }

    // Windows at least this wide, as wide as the scenes that may show the
    // screen's picture, get the snow window class with its cursor.
    static constexpr int kWideWindow = kWideScene;
    // The one timer of a snow window.
    static constexpr UINT_PTR kTimerId = 1;

protected:
    // How far a timer tick has got.
    enum class TickPhase {
        Begun,      // the timer's tick has been taken
        Advanced,   // every active flake has advanced by a step of the scene's time (once a step)
        Stepped,    // every active flake has taken its step (once a step)
        Presented,  // the window shows what the steps drew, or the tick leaves it for a later present
    };
    // Called as each tick reaches each phase, for a window that measures its
    // ticks. When Presented, pShown holds the rectangles of the picture that
    // were shown; it is null before, when the tick leaves the picture for a
    // later present, and when the flakes are drawn through the device context.
    // Does nothing here.
    virtual void OnTickPhase(TickPhase phase, const std::vector<PixelRect>* pShown);

    void PostNcDestroy() override;

    // Draws through the window's device contexts pixel by pixel even where the
    // in-memory picture could be used: the slow way, kept for measuring it.
    void DrawThroughDeviceContext(BOOL bDirect) { m_bDirectDrawing = bDirect; }

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();
    void OnTimer(UINT_PTR nIDEvent);

    DECLARE_MESSAGE_MAP()

private:
    // The in-memory picture exists and has the client's size.
    bool PictureFits(const RECT& client) const;
    // The refresh rate of the monitor the window is on, in Hz; 0 or 1 where
    // the system does not know it, as the platform reports the hardware's
    // default.
    int MonitorRefreshRate() const;
    // The steps of a tick on the surface, each an advance and a step, with
    // their phases: the first always, the rest of those due while they and a
    // present of presentCost keep up with the real time. Returns how many ran.
    template <class TSurface>
    int RunSteps(int due, TSurface& surface, std::int64_t presentCost);
    // Whether paints and ticks draw on the in-memory picture; if not, they
    // draw through the device context.
    bool DrawsOnPicture(const RECT& client) const { return !m_bDirectDrawing && PictureFits(client); }

    BOOL m_bBlankScreen;      // "Blankscr" as read at construction
    int m_nResolution;        // "Resolution" as read at construction, at least 1
    BOOL m_bAutoDelete;       // TRUE: deletes itself after its platform window is gone
    BOOL m_bDirectDrawing;    // TRUE: the picture is not used, pixels go through the device context
    CRuntimeRandom m_random;  // seeded as it is made, before the flakes draw from it
    CSnowScene m_scene;       // its flake array sized at construction, its buffers made at the first paint
    CSceneBitmap m_bitmap;    // what the window shows, kept in memory
    CSystemTicks m_systemTicks;
    CPausableTicks m_ticks;               // the ticks' time: the system's counter unless set, less the pauses
    CRefreshPacer m_pacer;                // which ticks show the picture, on the ticks' time
    int m_nDisplayRate;                   // the display's refresh rate in Hz, as the pacer took it
    int m_nMaxPresentRate;                // presents a second at most; 0 for no limit
    DisplayModeQuery m_displayModeQuery;  // the system's EnumDisplaySettingsW unless set
    long long m_nPresents;                // ticks that have shown the picture
    RealTimeQuery m_realTimeQuery;        // the performance counter unless set; none for no limit
    std::int64_t m_llPresentCost;         // real time the last present took, microseconds

    static const wchar_t* s_pszClassName;  // the snow window class, once registered in this process
};
