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
    local n
    for n in $(seq 90 120); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
            Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
            QUENWAVE_XVFB_PID=$!
            export DISPLAY=":$n"
            for _ in $(seq 50); do
                xdpyinfo >/dev/null 2>&1 && return
                sleep 0.1
            done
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
