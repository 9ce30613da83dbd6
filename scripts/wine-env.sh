#!/usr/bin/env bash
# Runs a command inside the project's private Wine environment:
#  - a 32-bit prefix under $VT_BUILD_DIR/wine (created on first use, Mono and Gecko never asked for),
#  - WINEDEBUG=-all,
#  - a private Xvfb when there is no DISPLAY,
#  - one persistent wineserver for the whole command,
#  - the stand-in player registered when it has been built.
# Every process started here is stopped at the end, by its id.
set -uo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build=${VT_BUILD_DIR:-$top/build}
mkdir -p "$build"
build=$(cd "$build" && pwd)

export WINEPREFIX=${VT_WINEPREFIX:-$build/wine}
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}
export VT_BUILD_DIR=$build
export VT_WIN_BIN=${VT_WIN_BIN:-$build/win/bin}

xvfb_pid=
server_pid=
cleanup() {
    if [ -n "$server_pid" ]; then
        wineserver -k >/dev/null 2>&1
        kill "$server_pid" >/dev/null 2>&1
        wait "$server_pid" 2>/dev/null
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" >/dev/null 2>&1
        wait "$xvfb_pid" 2>/dev/null
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if [ -z "${DISPLAY:-}" ]; then
    fdfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -auth /dev/null 3>"$fdfile" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$fdfile" ] && break
        sleep 0.05
    done
    display=$(tr -d '\n' <"$fdfile")
    rm -f "$fdfile"
    if [ -z "$display" ]; then
        echo "wine-env: Xvfb did not start" >&2
        exit 1
    fi
    export DISPLAY=:$display
fi

# One server for the whole run; it exits when killed at the end.
wineserver -f -p >/dev/null 2>&1 &
server_pid=$!

# Boot the prefix (creating it the first time) here, with no terminal or pipe attached: the services
# Wine starts stay for the whole run, and had a test program started them they would hold its output
# pipe open and ctest would wait for them.
mkdir -p "$WINEPREFIX"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i </dev/null >/dev/null 2>&1
else
    wineboot </dev/null >/dev/null 2>&1
fi

if [ -f "$VT_WIN_BIN/Flash.ocx" ] && [ -z "${VT_NO_REGISTER:-}" ]; then
    wine regsvr32 /s "$VT_WIN_BIN/Flash.ocx" >/dev/null 2>&1 ||
        echo "wine-env: registering Flash.ocx failed" >&2
fi

export VT_WINE_READY=1
"$@"
rc=$?
exit $rc
