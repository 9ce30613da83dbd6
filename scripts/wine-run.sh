#!/usr/bin/env bash
# ctest's emulator for the Windows tree: runs a program under Wine, inside the project's Wine
# environment (scripts/wine-env.sh) unless the caller already set it up.
if [ -n "${VT_WINE_READY:-}" ]; then
    exec wine "$@"
fi
exec "$(dirname "$0")/wine-env.sh" wine "$@"
