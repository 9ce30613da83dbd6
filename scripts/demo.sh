#!/usr/bin/env bash
# make demo: writes the demo movie (demo/make_demo_movie.cpp), packs it with demo/manifest.json into
# $VT_BUILD_DIR/demo/demo.exe and runs it inside the project's Wine environment (scripts/wine-env.sh:
# private prefix, stand-in player registered, a private Xvfb when there is no DISPLAY).
#
# Without a display it waits for the demo's window, lets the movie play for a few seconds, writes
# $VT_BUILD_DIR/demo/screenshot.png, closes the window (WM_CLOSE, then ending the process by its id
# if it stays) and ends. On the private display a patterned window (vt-backdrop.exe) lies under
# everything, so the picture shows what the shaped window leaves out. With a display the demo runs
# until it is closed.
#
# The manifest names its files relative to itself; they are staged beside a copy of it in
# $VT_BUILD_DIR/demo: demo.swf (written here) and vantrope.exe (a link to the engine).
#
# Settings, from the environment:
#   VT_DEMO_ENGINE       the engine to pack (default $VT_BUILD_DIR/win/bin/vantrope.exe)
#   VT_DEMO_ENGINE_ARGS  arguments for the packed program, split at blanks (default none)
#   VT_DEMO_TITLE        the demo window's title (default "Vantrope demo", as in the manifest)
#   VT_DEMO_SCREENSHOT   1: take the screenshot even with a display; 0: never (default: without one)
#   VT_DEMO_SECONDS      how long the movie plays before the screenshot (default 3)
#   VT_DEMO_WAIT         how long to wait for the window to appear, in seconds (default 30)
set -uo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build=${VT_BUILD_DIR:-$top/build}
mkdir -p "$build"
build=$(cd "$build" && pwd)
demo_dir=$build/demo
win_bin=$build/win/bin
title=${VT_DEMO_TITLE:-Vantrope demo}
seconds=${VT_DEMO_SECONDS:-3}
wait_seconds=${VT_DEMO_WAIT:-30}

fail() {
    echo "demo: $*" >&2
    exit 1
}

# A Unix path as Wine's Z: drive sees it.
windows_path() {
    local p=${1//\//\\}
    printf 'Z:%s' "$p"
}

alive() {
    kill -0 "$1" 2>/dev/null
}

# Inside the Wine environment: run the packed demo and, when asked, photograph it.
run_demo() {
    local shot=$demo_dir/screenshot.png
    local -a args=()
    [ -n "${VT_DEMO_ENGINE_ARGS:-}" ] && read -r -a args <<<"$VT_DEMO_ENGINE_ARGS"
    local backdrop_pid=
    if [ "$capture" = 1 ] && [ "$private_display" = 1 ]; then
        wine "$win_bin/vt-backdrop.exe" </dev/null >/dev/null 2>&1 &
        backdrop_pid=$!
        # Up before the engine starts: windows made later stack above it.
        wine "$win_bin/vt-screenshot.exe" --window-title "Vantrope backdrop" --wait-ms 10000 >/dev/null 2>&1 ||
            echo "demo: the backdrop did not come up; the desktop stays black" >&2
    fi

    echo "demo: starting $demo_dir/demo.exe"
    (cd "$demo_dir" && exec wine demo.exe "${args[@]}") </dev/null &
    local engine_pid=$!

    if [ "$capture" != 1 ]; then
        wait "$engine_pid"
        local rc=$?
        echo "demo: the demo ended (exit code $rc)"
        return "$rc"
    fi

    # Wait for the window while keeping an eye on the process, so that an engine that ends at once
    # is reported at once.
    local found= deadline=$((SECONDS + wait_seconds)) report
    while [ $SECONDS -lt "$deadline" ]; do
        if ! alive "$engine_pid"; then
            wait "$engine_pid"
            echo "demo: the engine ended (exit code $?) before showing a window titled \"$title\"" >&2
            return 1
        fi
        if report=$(wine "$win_bin/vt-screenshot.exe" --window-title "$title" --wait-ms 1000 2>/dev/null) &&
            grep -q 'visible 1' <<<"$report"; then
            found=1
            break
        fi
    done
    if [ -z "$found" ]; then
        echo "demo: no visible window titled \"$title\" after ${wait_seconds}s; ending the engine" >&2
        kill "$engine_pid" 2>/dev/null
        wait "$engine_pid" 2>/dev/null
        return 1
    fi
    echo "demo: the window is up:"
    sed 's/^/demo:   /' <<<"$report"
    sleep "$seconds"
    if ! alive "$engine_pid"; then
        wait "$engine_pid"
        echo "demo: the engine ended (exit code $?) while the movie played" >&2
        return 1
    fi

    local rc=0
    rm -f "$shot"
    if report=$(wine "$win_bin/vt-screenshot.exe" --window-title "$title" "$(windows_path "$shot")") &&
        [ -s "$shot" ]; then
        echo "demo: at the screenshot:"
        sed 's/^/demo:   /' <<<"$report"
        grep -q 'region none' <<<"$report" &&
            echo "demo: note: the window has no window region, so it shows as a whole rectangle"
    else
        echo "demo: the screenshot failed" >&2
        rc=1
    fi

    wine "$win_bin/vt-screenshot.exe" --window-title "$title" --close >/dev/null 2>&1
    for _ in $(seq 100); do
        alive "$engine_pid" || break
        sleep 0.1
    done
    if alive "$engine_pid"; then
        echo "demo: the engine did not close within 10 s; ending its process" >&2
        kill "$engine_pid" 2>/dev/null
    fi
    wait "$engine_pid" 2>/dev/null
    if [ -n "$backdrop_pid" ]; then
        kill "$backdrop_pid" 2>/dev/null
        wait "$backdrop_pid" 2>/dev/null
    fi
    [ $rc -eq 0 ] && echo "demo: screenshot: $shot"
    return $rc
}

if [ "${1:-}" = --inside-wine ]; then
    capture=${VT_DEMO_CAPTURE:?}
    private_display=${VT_DEMO_PRIVATE_DISPLAY:?}
    run_demo
    exit $?
fi

# Outside: check the pieces, make the movie, stage the manifest and pack.
movie_tool=$build/native/bin/vantrope-demo-movie
pack_tool=$build/native/bin/vantrope-pack
engine=${VT_DEMO_ENGINE:-$win_bin/vantrope.exe}
[ -x "$movie_tool" ] || fail "$movie_tool is missing (make BUILD=... build-native)"
[ -x "$pack_tool" ] || fail "$pack_tool is missing (make BUILD=... build-native)"
[ -f "$engine" ] || fail "the engine $engine is missing (make BUILD=... build-win, or set VT_DEMO_ENGINE)"
engine=$(cd "$(dirname "$engine")" && pwd)/$(basename "$engine")
command -v wine >/dev/null || fail "wine is not installed (make deps)"

if [ -n "${DISPLAY:-}" ]; then
    private_display=0
    capture=${VT_DEMO_SCREENSHOT:-0}
else
    private_display=1
    capture=${VT_DEMO_SCREENSHOT:-1}
fi
if [ "$capture" = 1 ]; then
    [ -f "$win_bin/vt-screenshot.exe" ] || fail "$win_bin/vt-screenshot.exe is missing (make BUILD=... build-win)"
elif [ "$private_display" = 1 ]; then
    fail "VT_DEMO_SCREENSHOT=0 without a display would run the demo where nobody can see it"
fi

mkdir -p "$demo_dir"
rm -f "$demo_dir/demo.exe"
"$movie_tool" "$demo_dir/demo.swf" || fail "writing the movie failed"
cp "$top/demo/manifest.json" "$demo_dir/manifest.json" || fail "copying the manifest failed"
ln -sfn "$engine" "$demo_dir/vantrope.exe" || fail "linking the engine failed"
"$pack_tool" build "$demo_dir/manifest.json" -o "$demo_dir/demo.exe" || fail "packing failed"
echo "demo: packed $demo_dir/demo.exe (engine $engine)"

export VT_DEMO_CAPTURE=$capture VT_DEMO_PRIVATE_DISPLAY=$private_display
VT_BUILD_DIR=$build "$top/scripts/wine-env.sh" bash "$0" --inside-wine
