# Shell helpers for tests that need an X server of their own (sourced, not run).
# start_xvfb DIR: Xvfb on a display it picks itself (-displayfd), detached from the caller's pipes
# so that a test runner never waits on it; DIR/display and DIR/xvfb.pid once it takes clients.
# -noreset: a server that resets when its last client leaves refuses whoever connects meanwhile.
start_xvfb() {
    local dir=$1 pid i
    rm -f "$dir/display" "$dir/display.tmp"
    # Only its own descriptors: a lock the caller holds (fd 9) must not live on in the server.
    setsid Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display.tmp" \
        </dev/null >"$dir/xvfb.log" 2>&1 9>&- &
    pid=$!
    echo "$pid" >"$dir/xvfb.pid"
    # Xvfb writes the display number once it listens; a loaded machine may take a while.
    for ((i = 0; i < 1200; i++)); do
        if grep -qE '^[0-9]+$' "$dir/display.tmp" 2>/dev/null; then
            echo ":$(head -n1 "$dir/display.tmp")" >"$dir/display"
            return 0
        fi
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "Xvfb did not start:" >&2
            cat "$dir/xvfb.log" >&2
            return 1
        fi
        sleep 0.1
    done
    echo "Xvfb did not take clients within two minutes" >&2
    return 1
}

# stop_xvfb DIR: ends the Xvfb that start_xvfb left in DIR.
stop_xvfb() {
    local dir=$1 pid
    pid=$(cat "$dir/xvfb.pid" 2>/dev/null) || return 0
    kill "$pid" 2>/dev/null
    while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
    rm -f "$dir/xvfb.pid" "$dir/display" "$dir/display.tmp"
}

# start_wm DIR: a window manager (openbox) on the Xvfb that start_xvfb left in DIR, so that windows
# are placed, activated and given the focus as on a desktop; DIR/wm.pid once it manages the screen.
start_wm() {
    local dir=$1 display pid i
    display=$(cat "$dir/display")
    DISPLAY=$display XDG_CONFIG_HOME=$dir XDG_CACHE_HOME=$dir setsid openbox --sm-disable </dev/null >"$dir/wm.log" 2>&1 9>&- &
    pid=$!
    echo "$pid" >"$dir/wm.pid"
    # A window manager that runs names its check window on the root window.
    for ((i = 0; i < 1200; i++)); do
        if DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
            return 0
        fi
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "openbox did not start (scripts/setup installs it):" >&2
            cat "$dir/wm.log" >&2
            return 1
        fi
        sleep 0.1
    done
    echo "openbox did not manage the screen within two minutes" >&2
    return 1
}

# stop_wm DIR: ends the window manager that start_wm left in DIR.
stop_wm() {
    local dir=$1 pid
    pid=$(cat "$dir/wm.pid" 2>/dev/null) || return 0
    kill "$pid" 2>/dev/null
    while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
    rm -f "$dir/wm.pid"
}
