#include "CmdTarget.h"

#include "MessageMap.h"

namespace {

// Commands come from menus (code 0, also a button's click) and accelerators (code 1).
bool TakesMessage(const MessageMapEntry& entry, UINT message, WPARAM wParam) {
    if (entry.nMessage != message) return false;
    if (message != WM_COMMAND) return true;
    return LOWORD(wParam) == entry.nID && HIWORD(wParam) <= 1;
}

}  // namespace

const MessageMap* CCmdTarget::GetThisMessageMap() {
    static const MessageMapEntry kEntries[] = {{0, 0, nullptr}};
    static const MessageMap kMap = {nullptr, kEntries};
    return &kMap;
}

const MessageMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

bool CCmdTarget::DispatchByMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    for (const MessageMap* pMap = GetMessageMap(); pMap; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr)
        for (const MessageMapEntry* pEntry = pMap->pEntries; pEntry->pfnThunk; ++pEntry)
            if (TakesMessage(*pEntry, message, wParam)) {
                result = pEntry->pfnThunk(this, wParam, lParam);
                return true;
            }
    return false;
}
