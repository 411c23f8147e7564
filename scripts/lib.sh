# Shared by the scripts: where things are, and how to configure and build one configuration.
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
JOBS=${QUENWAVE_JOBS:-$(nproc)}

# configure_and_build BUILD_DIR [cmake -D options...]
configure_and_build()
{
    local dir=$1
    shift
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
    else
        cmake "$dir" "$@" >/dev/null
    fi
    # shellcheck disable=SC2086
    cmake --build "$dir" -j "$JOBS" ${QUENWAVE_TARGET:+--target $QUENWAVE_TARGET}
}

# start_virtual_display: gives the tests and the program a display when there is none.
start_virtual_display()
{
    if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
        return
    fi
    local n pid
    for n in $(seq 90 120); do
        # A lock left by a server that is gone (killed, or a machine that kept /tmp) frees its number.
        if [ -e "/tmp/.X$n-lock" ]; then
            pid=$(tr -dc '0-9' <"/tmp/.X$n-lock" 2>/dev/null || true)
            if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then
                rm -f "/tmp/.X$n-lock" "/tmp/.X11-unix/X$n"
            fi
        fi
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
            Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
            QUENWAVE_XVFB_PID=$!
            export DISPLAY=":$n"
            for _ in $(seq 50); do
                xdpyinfo >/dev/null 2>&1 && return
                sleep 0.1
            done
            # One that does not answer is not left behind while the next number is tried.
            kill "$QUENWAVE_XVFB_PID" 2>/dev/null || true
            wait "$QUENWAVE_XVFB_PID" 2>/dev/null || true
            QUENWAVE_XVFB_PID=""
        fi
    done
    echo "could not start a virtual display" >&2
    return 1
}

stop_virtual_display()
{
    if [ -n "${QUENWAVE_XVFB_PID:-}" ]; then
        kill "$QUENWAVE_XVFB_PID" 2>/dev/null || true
        wait "$QUENWAVE_XVFB_PID" 2>/dev/null || true
    fi
}
