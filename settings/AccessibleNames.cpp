#include "AccessibleNames.h"

#include <commctrl.h>
#include <oleacc.h>

#include <string>

namespace {

bool HasClass(HWND hWnd, const wchar_t* pszClass) {
    wchar_t className[32] = {};
    GetClassNameW(hWnd, className, 32);
    return lstrcmpiW(className, pszClass) == 0;
}

bool IsGroupBox(HWND hWnd) {
    return HasClass(hWnd, L"Button") && (GetWindowLongW(hWnd, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

bool Holds(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

std::wstring TextOf(HWND hWnd) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hWnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hWnd, &text[0], static_cast<int>(text.size()))));
    return text;
}

}  // namespace

CAccessibleNames::~CAccessibleNames() {
    Clear();
    if (m_pServices) m_pServices->Release();
    if (m_bCom) CoUninitialize();
}

void CAccessibleNames::NameSliders(HWND hDlg) {
    if (!m_bCom && !m_pServices) {
        const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        m_bCom = SUCCEEDED(hr);
        if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                    reinterpret_cast<void**>(&m_pServices))))
            m_pServices = nullptr;
    }
    for (HWND hSlider = GetWindow(hDlg, GW_CHILD); hSlider; hSlider = GetWindow(hSlider, GW_HWNDNEXT)) {
        if (!HasClass(hSlider, TRACKBAR_CLASSW)) continue;
        RECT slider;
        GetWindowRect(hSlider, &slider);
        for (HWND hGroup = GetWindow(hDlg, GW_CHILD); hGroup; hGroup = GetWindow(hGroup, GW_HWNDNEXT)) {
            RECT group;
            GetWindowRect(hGroup, &group);
            if (IsGroupBox(hGroup) && Holds(group, slider)) {
                Name(hSlider, TextOf(hGroup).c_str());
                break;
            }
        }
    }
}

void CAccessibleNames::Name(HWND hControl, const wchar_t* pszName) {
    if (m_pServices && SUCCEEDED(m_pServices->SetHwndPropStr(hControl, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                                             PROPID_ACC_NAME, pszName))) {
        m_aAnnotated.push_back(hControl);
        return;
    }
    SetWindowTextW(hControl, pszName);
}

void CAccessibleNames::Clear() {
    if (!m_pServices) return;
    MSAAPROPID name = PROPID_ACC_NAME;
    for (const HWND hControl : m_aAnnotated)
        m_pServices->ClearHwndProps(hControl, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &name, 1);
    m_aAnnotated.clear();
}
