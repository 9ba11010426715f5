#pragma once

#include <windows.h>

// The power settings a full-screen run registers for, and what their
// notifications say. A notification's structure is read only as a copy,
// never through the pointer the message carries: any program may send or
// post the message with any value.

// The console's display: 0 off, 1 on, 2 dimmed. Windows 8 and later.
constexpr GUID kConsoleDisplayState = {0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
// The older setting of the console's display, before Windows 8: 0 off, 1 on.
constexpr GUID kMonitorPowerOn = {0x02731015, 0x4510, 0x4526, {0x99, 0xe6, 0xe5, 0xa1, 0x7e, 0xbd, 0x1a, 0xea}};
// The display of the program's own session, also a remote or disconnected
// one: 0 off, 1 on, 2 dimmed.
constexpr GUID kSessionDisplayStatus = {0x2b84c20e, 0xad23, 0x4ddf, {0x93, 0xdb, 0x05, 0xff, 0xbd, 0x7e, 0xfc, 0xa5}};
// The battery or energy saver: 0 off, 1 on.
constexpr GUID kPowerSavingStatus = {0xe00958c0, 0xc213, 0x4ace, {0xac, 0x77, 0xfe, 0xcc, 0xed, 0x2e, 0xee, 0xa5}};

// What one notification said.
struct CPowerReport {
    enum Subject {
        None,            // nothing the run listens to, or nothing readable
        ConsoleDisplay,  // the console's display, by either setting
        SessionDisplay,  // the session's display
        PowerSaving,     // the battery or energy saver
    } subject = None;
    bool bOn = false;  // the display on (dimmed counts as on), or the saver on
};

// What the POWERBROADCAST_SETTING at address lParam says, read into a copy
// through the process's memory functions, so that an address that cannot be
// read gives None rather than a fault. None also for another setting, a data
// length other than a DWORD's, or a value the setting does not have.
CPowerReport ReadPowerReport(LPARAM lParam);

// Whether the message being handled was sent by another thread, as the
// system sends its power notifications; a posted one, or one sent from this
// thread, was not.
bool SentByAnotherThread();
