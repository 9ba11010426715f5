#include "PowerSetting.h"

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

// Every byte of [address, address + size) lies in committed memory that the
// process may read; asked of the system, never by touching it.
bool IsReadable(ULONG_PTR address, SIZE_T size) {
    constexpr DWORD kReadable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                                PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    if (address + size < address) return false;
    const ULONG_PTR end = address + size;
    while (address < end) {
        MEMORY_BASIC_INFORMATION info = {};
        if (!VirtualQuery(reinterpret_cast<LPCVOID>(address), &info, sizeof info)) return false;
        if (info.State != MEM_COMMIT || !(info.Protect & kReadable) || (info.Protect & PAGE_GUARD)) return false;
        const ULONG_PTR regionEnd = reinterpret_cast<ULONG_PTR>(info.BaseAddress) + info.RegionSize;
        if (regionEnd <= address) return false;
        address = regionEnd;
    }
    return true;
}

}  // namespace

CPowerReport ReadPowerReport(LPARAM lParam) {
    CPowerReport report;
    DwordSetting copy = {};
    SIZE_T read = 0;
    // The copy fails rather than faults should the memory go meanwhile. Wine
    // copies even from pages the process may not read, hence the question first.
    if (!lParam || !IsReadable(static_cast<ULONG_PTR>(lParam), sizeof copy) ||
        !ReadProcessMemory(GetCurrentProcess(), reinterpret_cast<LPCVOID>(lParam), &copy, sizeof copy, &read) ||
        read != sizeof copy || copy.dwDataLength != sizeof(DWORD))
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
