#include "SnowWnd.h"

#include <algorithm>
#include <climits>

#include "config/SettingsTable.h"
#include "res/Resource.h"
#include "snow/BitmapSurface.h"
#include "snow/FlakeBudget.h"
#include "winlib/Dc.h"
#include "winlib/WinApp.h"

const wchar_t* CSnowWnd::s_pszClassName = nullptr;

BEGIN_MESSAGE_MAP(CSnowWnd, CWnd)
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_CREATE()
END_MESSAGE_MAP()

CSnowWnd::CSnowWnd(BOOL bAutoDelete)
    : CSnowWnd(bAutoDelete, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)) {}

CSnowWnd::CSnowWnd(BOOL bAutoDelete, int nScreenWidth, int nScreenHeight)
    : m_bBlankScreen(ReadSetting(kSettingBlankScreen)),
      m_nResolution(std::max(ReadSetting(kSettingResolution), 1)),
      m_bAutoDelete(bAutoDelete),
      m_bDirectDrawing(FALSE),
      // One reading of "Star Speed" for the whole array: a registry read per
      // flake would take seconds on a large screen.
      m_scene(FlakeCapacity(nScreenWidth, nScreenHeight), ReadSetting(kSettingStarSpeed), m_random),
      m_ticks(m_systemTicks),
      m_nDisplayRate(CRefreshPacer::kDefaultRate),
      m_nMaxPresentRate(0),
      m_displayModeQuery([](const wchar_t* pszDevice, DEVMODEW& mode) {
          return EnumDisplaySettingsW(pszDevice, ENUM_CURRENT_SETTINGS, &mode) != FALSE;
      }),
      m_nPresents(0),
      m_realTimeQuery(PerformanceCounterMicroseconds),
      m_llPresentCost(0) {}

CSnowWnd::~CSnowWnd() = default;

BOOL CSnowWnd::Create(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width >= kWideWindow && !s_pszClassName)
        s_pszClassName = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW,
                                             LoadCursorW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(IDC_TRANSPARENT)));
    m_scene.ForgetCapture();

    // A new window shows nothing of what lies beneath it, so the picture its
    // first paint takes as the scene is read now, before the window appears:
    // the screen, or the wallpaper where the screen shows nothing of the
    // desktop. A window that is blanked anyway needs none.
    const HWND hParent = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    if (m_bitmap.Create(width, height) && !CSnowScene::Blanks(width, m_bBlankScreen != FALSE)) {
        POINT origin = {rect.left, rect.top};
        if (hParent) ClientToScreen(hParent, &origin);
        m_bitmap.CaptureDesktop(origin.x, origin.y);
    }
    return CreateEx(dwExStyle, s_pszClassName, L"", dwStyle, rect.left, rect.top, width, height, hParent, nullptr);
}

void CSnowWnd::SetTickSource(CTickSource* pTicks) {
    m_ticks.SetSource(pTicks ? *pTicks : m_systemTicks);
    m_realTimeQuery = pTicks ? RealTimeQuery() : RealTimeQuery(PerformanceCounterMicroseconds);
}

void CSnowWnd::PostNcDestroy() {
    if (m_bAutoDelete) delete this;
}

void CSnowWnd::SetResolution(int nValue) {
    if (nValue < 1) nValue = 1;
    if (nValue == m_nResolution) return;
    m_nResolution = nValue;
    InvalidateRect(nullptr, TRUE);
    UpdateWindow();
}

void CSnowWnd::RestartTimer() {
    KillTimer(kTimerId);
    SetTimer(kTimerId, 0, nullptr);
}

void CSnowWnd::PauseAnimation() {
    KillTimer(kTimerId);
    m_ticks.Pause();
}

void CSnowWnd::ResumeAnimation() {
    if (!m_ticks.IsPaused()) return;
    m_ticks.Resume();
    RestartTimer();
    // What the window showed may be gone meanwhile. The picture is shown as
    // it stands, without the step a paint would add.
    RECT client;
    GetClientRect(&client);
    if (DrawsOnPicture(client)) {
        CClientDC dc(this);
        m_bitmap.Present(dc, client);
        m_bitmap.ForgetChanges();
    } else {
        InvalidateRect(nullptr, FALSE);
    }
}

void CSnowWnd::LimitPresentRate(int nMaxRate) {
    // The pacer takes no rate below the least a display has.
    m_nMaxPresentRate = nMaxRate > 0 ? std::max(nMaxRate, CRefreshPacer::kLeastRate) : 0;
    m_pacer.SetRate(m_nMaxPresentRate && m_nMaxPresentRate < m_nDisplayRate ? m_nMaxPresentRate : m_nDisplayRate);
}

int CSnowWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    m_pacer.SetRate(MonitorRefreshRate());
    m_nDisplayRate = m_pacer.Rate();
    LimitPresentRate(m_nMaxPresentRate);
    RestartTimer();
    return 0;
}

int CSnowWnd::MonitorRefreshRate() const {
    MONITORINFOEXW monitor = {};
    monitor.cbSize = sizeof monitor;
    DEVMODEW mode = {};
    mode.dmSize = sizeof mode;
    if (!GetMonitorInfoW(MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTOPRIMARY), &monitor) ||
        !m_displayModeQuery(monitor.szDevice, mode))
        return 0;
    // A rate beyond an int is beyond every display; the pacer bounds it.
    return static_cast<int>(std::min<DWORD>(mode.dmDisplayFrequency, INT_MAX));
}

bool CSnowWnd::PictureFits(const RECT& client) const {
    return m_bitmap.IsValid() && m_bitmap.Width() == client.right - client.left &&
           m_bitmap.Height() == client.bottom - client.top;
}

void CSnowWnd::OnTickPhase(TickPhase, const std::vector<PixelRect>*) {}

void CSnowWnd::OnPaint() {
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    // No picture was had at Create, or the client is not the window's size:
    // a new one, all black.
    if (!PictureFits(client)) m_bitmap.Create(width, height);
    const int starNumber = ReadSetting(kSettingStarNumber);
    if (DrawsOnPicture(client)) {
        const RECT& area = dc.m_ps.rcPaint;
        CBitmapSurface surface = m_bitmap.Surface();
        // Outside the area being repainted the picture neither changes nor reads.
        surface.SetClip(area.left, area.top, area.right, area.bottom);
        m_scene.SetUp(surface, width, height, m_bBlankScreen != FALSE, starNumber);
        m_scene.Step(surface, m_random);
        m_bitmap.Present(dc, area);
        // The paint wrote only inside the area, which is shown now. A paint of
        // the whole window has shown everything; one of a part leaves what the
        // ticks drew elsewhere since their last present to the next present.
        if (EqualRect(&area, &client)) m_bitmap.ForgetChanges();
    } else {
        CDeviceSurface surface(dc);
        m_scene.SetUp(surface, width, height, m_bBlankScreen != FALSE, starNumber);
        m_scene.Step(surface, m_random);
    }
}

template <class TSurface>
int CSnowWnd::RunSteps(int due, TSurface& surface, std::int64_t presentCost) {
    CStepBudget budget;
    if (m_realTimeQuery) budget.Begin(m_realTimeQuery(), presentCost);
    int steps = 0;
    for (; steps < due; ++steps) {
        // What is not run is left out: the scene's time moves only by its steps.
        if (steps > 0 && m_realTimeQuery && !budget.RunsAnother(steps, m_realTimeQuery())) break;
        m_scene.AdvanceStep(m_random);
        OnTickPhase(TickPhase::Advanced, nullptr);
        m_scene.Step(surface, m_random);
        OnTickPhase(TickPhase::Stepped, nullptr);
    }
    return steps;
}

void CSnowWnd::OnTimer(UINT_PTR nIDEvent) {
    // A tick that was on its way when the animation paused moves nothing.
    if (nIDEvent != kTimerId || m_ticks.IsPaused()) {
        Default();
        return;
    }
    OnTickPhase(TickPhase::Begun, nullptr);
    // The steps of the scene's own time that this tick's time calls for: the
    // snow is the same at every timer's pace. A tick with none draws nothing.
    const std::uint32_t now = m_ticks.GetTickCount();
    const int due = m_scene.StepsDue(now);
    const std::vector<PixelRect>* pShown = nullptr;
    RECT client;
    GetClientRect(&client);
    if (DrawsOnPicture(client)) {
        CBitmapSurface surface = m_bitmap.Surface();
        const int steps = RunSteps(due, surface, m_pacer.PresentDue(now) ? m_llPresentCost : 0);
        // Shown at most once a refresh of the display: a picture shown more
        // often would never be seen, and costs a copy here and on the screen.
        // What the ticks in between drew waits in the changed cells.
        if (steps > 0 && m_pacer.TakePresent(now)) {
            const std::int64_t begun = m_realTimeQuery ? m_realTimeQuery() : 0;
            CClientDC dc(this);
            pShown = &m_bitmap.PresentChanges(dc);
            ++m_nPresents;
            if (m_realTimeQuery) m_llPresentCost = std::max<std::int64_t>(m_realTimeQuery() - begun, 0);
        }
    } else if (due > 0) {
        CClientDC dc(this);
        CDeviceSurface surface(dc);
        RunSteps(due, surface, 0);
    }
    OnTickPhase(TickPhase::Presented, pShown);
}
