#pragma once

#include <windows.h>

#include "winlib/WinApp.h"

// What the command line asks the saver to do.
enum class SaverMode {
    Configure = 0,   // the settings dialog, then end
    Preview = 1,     // a child of the window whose handle follows the switch
    FullScreen = 2,  // the saver over the whole screen
    None = 3,        // nothing; end at once
};

// The saver's application object: roots the settings in the registry, reads
// the mode from the command line and runs the settings dialog or hands a snow
// window to the message loop. Holds no state of its own.
class CSnowApp : public CWinApp {
public:
    CSnowApp();
    ~CSnowApp() override;

    BOOL InitInstance() override;

    // The exit code of a preview that was asked for but not made: its parent
    // is this process's own, or the window could not be made in it.
    static constexpr int kPreviewRefused = 1;

    // The mode an argument names: one leading '-' or '/' is skipped, then the
    // next character alone decides. Null names no mode.
    static SaverMode ParseMode(const char* arg);

    // Runs the settings dialog on the stored settings and stores what it
    // shows after OK; nothing otherwise.
    void RunSettingsDialog();

    DECLARE_MESSAGE_MAP()

private:
    // The snow window inside the window whose handle the argument gives;
    // FALSE when it names no window a preview can live in, and with the exit
    // code kPreviewRefused when that window is this process's own or the snow
    // window was not made.
    BOOL StartPreview(const char* pszParentHandle);
    BOOL StartFullScreen();
};
