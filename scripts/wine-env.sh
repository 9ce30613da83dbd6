#!/usr/bin/env bash
# Runs a command inside the project's private Wine environment:
#  - a 32-bit prefix under $VT_BUILD_DIR/wine (created on first use, Mono and Gecko never asked for),
#  - WINEDEBUG=-all,
#  - a private Xvfb when there is no DISPLAY,
#  - one persistent wineserver for the whole command,
#  - the stand-in player registered when it has been built.
# One run at a time owns a prefix (a lock beside it); a second run on the same prefix waits, so its
# clean-up can never stop the first one's programs. Called inside a run on the same prefix (the
# command itself calling this script again) it just runs the command.
# Every process started here is stopped at the end by its id, also when the command fails or the
# run is interrupted: the command's process group, the wineserver with every Windows program of the
# prefix, and Xvfb.
set -uo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build=${VT_BUILD_DIR:-$top/build}
mkdir -p "$build"
build=$(cd "$build" && pwd)

export WINEPREFIX=${VT_WINEPREFIX:-$build/wine}
if [ -n "${VT_WINE_READY:-}" ] && [ "${VT_WINE_READY_PREFIX:-}" = "$WINEPREFIX" ]; then
    exec "$@"
fi

export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}
export VT_BUILD_DIR=$build
export VT_WIN_BIN=${VT_WIN_BIN:-$build/win/bin}

xvfb_pid=
server_pid=
command_pid=
cleanup() {
    trap - INT TERM HUP
    if [ -n "$command_pid" ] && kill -0 "$command_pid" 2>/dev/null; then
        # The command runs in a process group of its own whose id is its pid.
        kill -TERM -- "-$command_pid" 2>/dev/null || kill -TERM "$command_pid" 2>/dev/null
        for _ in $(seq 50); do
            kill -0 "$command_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL -- "-$command_pid" 2>/dev/null
        wait "$command_pid" 2>/dev/null
    fi
    if [ -n "$server_pid" ]; then
        # Stops the Windows programs still running in this prefix (all ours: we hold its lock), then
        # the server itself.
        wineserver -k >/dev/null 2>&1
        for _ in $(seq 50); do
            kill -0 "$server_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$server_pid" >/dev/null 2>&1
        wait "$server_pid" 2>/dev/null
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" >/dev/null 2>&1
        wait "$xvfb_pid" 2>/dev/null
    fi
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# The lock is held on descriptor 9, which no process started here inherits (9>&-).
mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
if ! flock -n 9; then
    echo "wine-env: waiting for another run using $WINEPREFIX" >&2
    flock 9
fi

if [ -z "${DISPLAY:-}" ]; then
    fdfile=$(mktemp)
    # Own sessions for the helpers too: a Ctrl-C meant for the run reaches only this script, which
    # then stops everything in order instead of the display vanishing under running tests.
    setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -auth /dev/null 3>"$fdfile" >/dev/null 2>&1 9>&- &
    xvfb_pid=$!
    for _ in $(seq 400); do
        [ -s "$fdfile" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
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
setsid wineserver -f -p >/dev/null 2>&1 9>&- &
server_pid=$!

# Boot the prefix (creating it the first time) here, with no terminal or pipe attached: the services
# Wine starts stay for the whole run, and had a test program started them they would hold its output
# pipe open and ctest would wait for them.
mkdir -p "$WINEPREFIX"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    timeout 600 wineboot -i </dev/null >/dev/null 2>&1 9>&-
else
    timeout 300 wineboot </dev/null >/dev/null 2>&1 9>&-
fi
[ $? -eq 124 ] && echo "wine-env: wineboot timed out" >&2

# The private Xvfb has no window manager. Windows that Wine leaves to a window manager wait up to two
# seconds for one whenever they are hidden or destroyed, so there Wine manages them itself.
x11_key='HKCU\Software\Wine\X11 Driver'
if [ -n "$xvfb_pid" ]; then
    timeout 60 wine reg add "$x11_key" /v Managed /d N /f </dev/null >/dev/null 2>&1 9>&-
else
    timeout 60 wine reg delete "$x11_key" /v Managed /f </dev/null >/dev/null 2>&1 9>&-
fi

if [ -f "$VT_WIN_BIN/Flash.ocx" ] && [ -z "${VT_NO_REGISTER:-}" ]; then
    timeout 120 wine regsvr32 /s "$VT_WIN_BIN/Flash.ocx" >/dev/null 2>&1 9>&- ||
        echo "wine-env: registering Flash.ocx failed" >&2
fi

export VT_WINE_READY=1
export VT_WINE_READY_PREFIX=$WINEPREFIX
# In the background, so that a signal reaches the traps at once rather than after the command; in a
# process group of its own (setsid does not fork here: this child is no group leader), so the
# clean-up reaches everything the command started. Standard input stays the script's.
setsid "$@" <&0 9>&- &
command_pid=$!
wait "$command_pid"
rc=$?
command_pid_done=$command_pid
command_pid=
# Anything the command left running in its group goes too.
kill -TERM -- "-$command_pid_done" 2>/dev/null
exit $rc
