#pragma once

#include <windows.h>

#include <vector>

struct IAccPropServices;

// Names for assistive technology that a control's own text does not give: a
// slider's name is the caption of the group round it ("Speed", "Number"),
// which the platform's rule (the text before it) would not find. Given by
// dynamic annotation (IAccPropServices) where the platform has it; where it
// has not, the slider's own text, which a trackbar never shows, carries the
// name. Owns the annotation service and COM's start on this thread, and
// clears its annotations before the controls go.
class CAccessibleNames {
public:
    CAccessibleNames() = default;
    CAccessibleNames(const CAccessibleNames&) = delete;
    CAccessibleNames& operator=(const CAccessibleNames&) = delete;
    ~CAccessibleNames();

    // Names every trackbar among hDlg's controls after the group box that
    // holds it; one in no group keeps its name.
    void NameSliders(HWND hDlg);
    // Takes the annotations back, while the controls still exist.
    void Clear();

private:
    void Name(HWND hControl, const wchar_t* pszName);

    bool m_bCom = false;                      // COM started here, to be ended here
    IAccPropServices* m_pServices = nullptr;  // null where the platform has none
    std::vector<HWND> m_aAnnotated;           // the controls annotated through it
};
