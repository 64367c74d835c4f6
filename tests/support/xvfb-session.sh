#!/usr/bin/env bash
# Runs a test in a real window on a display of its own (Xvfb, OpenGL through mesa, no
# software Qt Quick) with a D-Bus session of its own.
set -euo pipefail
export QT_QPA_PLATFORM=xcb
unset QT_QUICK_BACKEND
exec dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
