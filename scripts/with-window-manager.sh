#!/bin/bash
# Runs a command on the current display with openbox as its window manager:
# floating panels and window tests need the atoms a window manager sets up.
set -u
openbox >/dev/null 2>&1 &
wm=$!
for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done
"$@"
rc=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $rc
