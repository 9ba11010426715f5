#include "PowerSetting.h"

#include "winlib/MessageMemory.h"

#include <cstddef>

namespace {

// The structure's header and a DWORD of data: all a notification the run
// listens to holds.
struct DwordSetting {
    GUID setting;
    DWORD dwDataLength;
    DWORD dwValue;
};
static_assert(offsetof(DwordSetting, dwDataLength) == offsetof(POWERBROADCAST_SETTING, DataLength), "header");
static_assert(offsetof(DwordSetting, dwValue) == offsetof(POWERBROADCAST_SETTING, Data), "data");

}  // namespace

CPowerReport ReadPowerReport(LPARAM lParam) {
    CPowerReport report;
    DwordSetting copy = {};
    if (!CopyMessageMemory(reinterpret_cast<const void*>(lParam), &copy, sizeof copy) ||
        copy.dwDataLength != sizeof(DWORD))
        return report;
    const DWORD value = copy.dwValue;
    const bool bConsole = IsEqualGUID(copy.setting, kConsoleDisplayState) != FALSE;
    const bool bSession = IsEqualGUID(copy.setting, kSessionDisplayStatus) != FALSE;
    if (bConsole || bSession || IsEqualGUID(copy.setting, kMonitorPowerOn)) {
        // A dimmed display still shows the snow; the older setting knows no dimming.
        if (value > 2 || (value == 2 && !bConsole && !bSession)) return report;
        report.subject = bSession ? CPowerReport::SessionDisplay : CPowerReport::ConsoleDisplay;
        report.bOn = value != 0;
    } else if (IsEqualGUID(copy.setting, kPowerSavingStatus)) {
        if (value > 1) return report;
        report.subject = CPowerReport::PowerSaving;
        report.bOn = value == 1;
    }
    return report;
}

bool SentByAnotherThread() { return (InSendMessageEx(nullptr) & (ISMEX_SEND | ISMEX_NOTIFY | ISMEX_CALLBACK)) != 0; }
