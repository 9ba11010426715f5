#!/usr/bin/env bash
# The layer check on small trees: each case adds one file to a tree whose
# includes all point down, and states what the check must say of it.
# Usage: check-layers-test.sh path/to/check-layers.sh
set -uo pipefail

# shellcheck source=../check-cases.sh
. "$(dirname "$0")/../check-cases.sh"

# A tree in which every include is allowed.
make_base() {
    local t=$1
    mkdir -p "$t"/{snow,winlib,config,window,settings/layout,app,res,tests/window}
    printf '#pragma once\n#include <vector>\n#include <cmath>\n#include <stdint.h>\n' > "$t/snow/Flake.h"
    printf '#include "Flake.h"\n#include <limits>\n' > "$t/snow/Flake.cpp"
    printf '#pragma once\n#include <windows.h>\n#include "snow/Flake.h"\n' > "$t/winlib/Wnd.h"
    printf '#include "Wnd.h"\n#include <commctrl.h>\n#include "res/Resource.h"\n' > "$t/winlib/Wnd.cpp"
    printf '#pragma once\n#include "winlib/Wnd.h"\n' > "$t/config/SettingsTable.h"
    printf '#pragma once\n#include "config/SettingsTable.h"\n#include "snow/Flake.h"\n' > "$t/window/SnowWnd.h"
    printf '#pragma once\n#include "window/SnowWnd.h"\n#include <winlib/Wnd.h>\n' > "$t/settings/SettingsDlg.h"
    printf '#include "settings/SettingsDlg.h"\n#include "../window/SnowWnd.h"\n#include "res/Resource.h"\n' > "$t/app/SnowApp.cpp"
    printf '#pragma once\n' > "$t/res/Resource.h"
    printf '#include <windows.h>\n#include "Resource.h"\n' > "$t/res/Tavrin.rc"
    # Not checked: tests may include anything.
    printf '#include "app/SnowApp.h"\n#include "tests/window/Support.h"\n' > "$t/tests/window/SnowWndTest.cpp"
}

# name | file added | its text (\n between lines) | expected: ok, or file:line of the fault
cases=(
    'clean tree|snow/Extra.h|#include <algorithm>|ok'
    'a commented include is no include|window/Extra.cpp|// #include "app/SnowApp.h"\n/* #include "settings/SettingsDlg.h" */|ok'
    'a header of the same folder without its folder|settings/Extra.cpp|#include "SettingsDlg.h"|ok'
    'window includes the dialog|window/SnowWnd.cpp|#include "SnowWnd.h"\n#include "settings/SettingsDlg.h"|window/SnowWnd.cpp:2'
    'window includes the application|window/Extra.h|#pragma once\n\n#include "app/SnowApp.h"|window/Extra.h:3'
    'config includes window|config/SettingsTable.cpp|#include "SettingsTable.h"\n#include "window/SnowWnd.h"|config/SettingsTable.cpp:2'
    'winlib includes config|winlib/WinApp.cpp|#include "config/SettingsTable.h"|winlib/WinApp.cpp:1'
    'settings includes app|settings/SettingsDlg.cpp|#include "SettingsDlg.h"\n#include "app/SnowApp.h"|settings/SettingsDlg.cpp:2'
    'an upward include by a relative path|config/Extra.cpp|#include "../settings/SettingsDlg.h"|config/Extra.cpp:1'
    'an upward include in angle brackets|window/Extra.cpp|#include <settings/SettingsDlg.h>|window/Extra.cpp:1'
    'an upward include with spaces around the hash|window/Extra.cpp|  #  include   "app/SnowApp.h"|window/Extra.cpp:1'
    'a product folder includes tests|window/Extra.cpp|#include "tests/window/Support.h"|window/Extra.cpp:1'
    'a product folder includes a header of no folder|app/Extra.cpp|#include "nowhere/Header.h"|app/Extra.cpp:1'
    'snow includes windows.h|snow/Extra.h|#pragma once\n#include <vector>\n#include <windows.h>|snow/Extra.h:3'
    'snow includes a GDI header|snow/Extra.cpp|#include <wingdi.h>|snow/Extra.cpp:1'
    'snow includes a header outside the standard library|snow/Extra.cpp|#include <gtest/gtest.h>|snow/Extra.cpp:1'
    'snow includes the class library|snow/Extra.cpp|#include "winlib/Wnd.h"|snow/Extra.cpp:1'
    'snow includes the resource ids|snow/Extra.cpp|#include "res/Resource.h"|snow/Extra.cpp:1'
    'snow includes a sibling by a relative path|snow/Extra.cpp|#include "../window/SnowWnd.h"|snow/Extra.cpp:1'
    'the dialog layout includes itself|settings/layout/Fit.cpp|#include "Fit.h"\n#include "settings/layout/Fit.h"\n#include <vector>|ok'
    'the dialog layout includes windows.h|settings/layout/Fit.h|#pragma once\n#include <windows.h>|settings/layout/Fit.h:2'
    'the dialog layout includes the class library|settings/layout/Fit.cpp|#include "winlib/Wnd.h"|settings/layout/Fit.cpp:1'
    'the dialog layout includes the dialog|settings/layout/Fit.cpp|#include "../SettingsDlg.h"|settings/layout/Fit.cpp:1'
    'res includes a layer|res/Extra.rc|#include "Resource.h"\n#include "../winlib/Wnd.h"|res/Extra.rc:2'
)

run_cases

# A tree without one of the folders is no tree of layers: the check fails.
tree=$work/partial
make_base "$tree"
rm -r "$tree/config"
if output=$("$check" "$tree" 2>&1); then
    echo "FAIL: a tree without config/ passed:"
    sed 's/^/    /' <<< "$output"
    failed=$((failed + 1))
else
    echo "ok: a tree without a layer's folder fails"
fi

expect_every_fault window/A.cpp '#include "app/SnowApp.h"' snow/B.cpp '#include <windows.h>'

end_cases
