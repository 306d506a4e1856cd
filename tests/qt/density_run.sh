#!/usr/bin/env bash
# Inside xvfb-run -s -noreset (so the root window keeps its resources): the X
# server announces 192 dots per inch, as desktops of high density do, then
# the window test that checks the panel's places in device pixels.
#   density_run.sh QT_TESTS
set -euo pipefail
command -v xprop >/dev/null || { echo "FAIL: xprop not installed (x11-utils)"; exit 1; }
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER $'Xft.dpi:\t192\n'
VILK_TEST_SCREEN_DPI=192 QT_QPA_PLATFORM=xcb exec "$1" --gtest_filter='MainWindow.PanelPlacesAreTheDesignsPixels'
