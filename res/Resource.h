// Resource ids of the saver, shared by the resource script and the code.
#pragma once

#define IDS_SAVER_NAME 1     // the name the system's list of savers shows
#define IDD_SETTINGS 102     // the settings dialog
#define IDI_SNOW 128         // the program's icon
#define IDC_TRANSPARENT 129  // the full-screen window's cursor
#define IDB_BANNER 171       // the settings dialog's banner

// Controls of the settings dialog.
#define IDC_FREQUENCY 1002      // hidden scroll bar that carries "Speed"
#define IDC_PREVIEW_PLACE 1006  // hidden placeholder that the live preview covers
#define IDC_BLANK_SCREEN 1008
#define IDC_STAR_SPEED 1010
#define IDC_STAR_NUMBER 1012
