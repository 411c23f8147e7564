# shellcheck shell=bash
# Sourced by scripts/screens, scripts/user-day and the running-program benchmarks: starts the
# Release program inside the USB simulator on a fresh state of its own, finds its windows and acts
# on them as a user does.
#
#   start_simulated_program DEVICE...     (usbsim --device arguments, such as 11 or 9,name=left)
#       sets PROGRAM_PID (the simulator's), PROGRAM_STATE (its private folder) and
#       QUENWAVE_USBSIM_CONTROL (for "usbsim send"); when PROGRAM_SEED names a command, it runs
#       first with the folder the program will keep its settings in, to leave settings there.
#       After quit_simulated_program it starts on the state the last run left.
#   wait_for_control_panel                sets CONTROL_PANEL_WINDOW (an X window id)
#   program_pid                           the program's own process id (the simulator's child)
#   quit_simulated_program [SECONDS]      quits the program as a user does (SIGTERM is its clean
#                                         quit) and keeps its state for the next start; returns
#                                         the program's exit status
#   stop_simulated_program                ends the program and removes its state
#   window_named TITLE, click_at WINDOW X Y, tone DEVICE INPUT AMPLITUDE,
#   shoot_window WINDOW FILE, shoot_screen_over WINDOW FILE
#
# The program keeps its settings for all users under /var (root) or in the home folder; each run
# here gets an empty settings folder and an empty home in a private mount namespace, so neither
# what a user left there nor another run changes what is measured or shown, and nothing is left.

SIMULATOR="$ROOT/build/release/tools/usbsim/usbsim"
PROGRAM="$ROOT/build/release/src/Quenwave"

start_simulated_program()
{
    if [ -z "${PROGRAM_STATE:-}" ] || [ ! -d "$PROGRAM_STATE" ]; then
        PROGRAM_STATE=$(mktemp -d)
    fi
    mkdir -p "$PROGRAM_STATE/home" "$PROGRAM_STATE/settings"
    export QUENWAVE_USBSIM_CONTROL="$PROGRAM_STATE/control.sock"

    if [ -n "${PROGRAM_SEED:-}" ]; then
        local settings="$PROGRAM_STATE/home/Orvisk/Quenwave"
        [ "$(id -u)" = 0 ] && settings="$PROGRAM_STATE/settings/Quenwave"
        mkdir -p "$settings"
        HOME="$PROGRAM_STATE/home" "$PROGRAM_SEED" "$settings"
    fi

    local args=() device
    for device in "$@"; do
        args+=(--device "$device")
    done

    local launch=(env HOME="$PROGRAM_STATE/home" "$SIMULATOR" "${args[@]}" --control "$QUENWAVE_USBSIM_CONTROL" --log "$PROGRAM_STATE/requests.jsonl" -- "$PROGRAM")

    if [ "$(id -u)" = 0 ] && command -v unshare >/dev/null; then
        # /var/Orvisk is where the program keeps its settings when it runs as root; /var/tmp holds
        # the framework's single-instance lock, which would make this program give way to any
        # other copy running on the machine (another run, a benchmark, a test).
        mkdir -p "$PROGRAM_STATE/var-tmp"
        chmod 1777 "$PROGRAM_STATE/var-tmp"
        # shellcheck disable=SC2016
        unshare --mount --propagation private -- sh -c '{ mkdir -p /var/Orvisk && mount --bind "$0/settings" /var/Orvisk; } ||
            echo "cannot give the program settings of its own: it uses /var/Orvisk" >&2
            mount --bind "$0/var-tmp" /var/tmp || echo "cannot give the program a /var/tmp of its own" >&2; exec "$@"' \
            "$PROGRAM_STATE" "${launch[@]}" &
    else
        "${launch[@]}" &
    fi

    PROGRAM_PID=$!
}

# process_running PID: whether the process is there and not merely waiting to be reaped (a child
# of this shell that exited stays a zombie until it is waited for, and kill -0 still reaches it).
process_running()
{
    local state
    state=$(sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1) || return 1
    [ -n "$state" ] && [ "$state" != Z ]
}

wait_for_control_panel()
{
    CONTROL_PANEL_WINDOW=""
    for _ in $(seq 300); do
        CONTROL_PANEL_WINDOW=$(xwininfo -root -tree 2>/dev/null | awk '/"Orvisk Quenwave - Control Panel"/ { print $1; exit }')
        [ -n "$CONTROL_PANEL_WINDOW" ] && return 0
        process_running "$PROGRAM_PID" || break
        sleep 0.1
    done
    echo "the control panel did not open" >&2
    return 1
}

program_pid()
{
    # The simulator (or the namespace's shell, which execs it) runs the program as its child.
    local pid=$PROGRAM_PID child
    for _ in 1 2 3; do
        child=$(pgrep -P "$pid" -x Quenwave || true)
        [ -n "$child" ] && { echo "$child"; return 0; }
        pid=$(pgrep -P "$pid" | head -1 || true)
        [ -n "$pid" ] || break
    done
    return 1
}

# descendants PID: the process ids of its children, their children, and so on.
descendants()
{
    local child
    for child in $(pgrep -P "$1" || true); do
        echo "$child"
        descendants "$child"
    done
}

# end_simulator SECONDS: waits that long at most for the simulator to end, then kills it with what
# it started (the program, the JACK server); its exit status (the program's, or 128 + the signal)
# is the result.
end_simulator()
{
    local seconds=$1 status=0 left=()
    for _ in $(seq $((seconds * 10))); do
        process_running "$PROGRAM_PID" || break
        sleep 0.1
    done
    if process_running "$PROGRAM_PID"; then
        echo "the program did not end within $seconds s: killed" >&2
        mapfile -t left < <(descendants "$PROGRAM_PID")
        kill -KILL "$PROGRAM_PID" "${left[@]}" 2>/dev/null || true
    fi
    wait "$PROGRAM_PID" 2>/dev/null || status=$?
    PROGRAM_PID=""
    return "$status"
}

quit_simulated_program()
{
    local seconds=${1:-30} program
    [ -n "${PROGRAM_PID:-}" ] || return 0
    if program=$(program_pid); then
        kill -TERM "$program" 2>/dev/null || true
    else
        kill -TERM "$PROGRAM_PID" 2>/dev/null || true
    fi
    end_simulator "$seconds"
}

stop_simulated_program()
{
    if [ -n "${PROGRAM_PID:-}" ]; then
        kill -TERM "$PROGRAM_PID" 2>/dev/null || true
        end_simulator 30 || true
    fi
    [ -n "${PROGRAM_STATE:-}" ] && rm -rf "$PROGRAM_STATE"
    PROGRAM_STATE=""
}

# window_named TITLE: the id of the program's window with that title (waits up to 5 s).
window_named()
{
    local id=""
    for _ in $(seq 50); do
        id=$(xwininfo -root -tree 2>/dev/null | awk -v title="\"$1\"" 'index($0, title) { print $1; exit }')
        [ -n "$id" ] && break
        sleep 0.1
    done
    [ -n "$id" ] || echo "no window named \"$1\"" >&2
    echo "$id"
}

# click_at WINDOW X Y [BUTTON]: a click at a point of the window (left unless BUTTON says; needs xdotool).
click_at()
{
    command -v xdotool >/dev/null || { echo "xdotool is needed to reach this screen (apt-get install xdotool)" >&2; return 1; }
    xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"
}

# tone DEVICE INPUT AMPLITUDE: the simulated input's level (inputs the model lacks are skipped).
tone()
{
    "$SIMULATOR" send tone "$1" "$2" "$3" >/dev/null 2>&1 || true
}

# shoot_window WINDOW FILE: a picture of the window (PNG).
shoot_window()
{
    xwd -id "$1" -silent | /usr/bin/convert xwd:- "$2"
}

# shoot_screen_over WINDOW FILE: the screen over the window's area, with the windows that lie on
# it (a menu opens in a window of its own).
shoot_screen_over()
{
    # shellcheck disable=SC2034 # xdotool sets them all
    local X Y WIDTH HEIGHT WINDOW SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xwd -root -silent | /usr/bin/convert xwd:- -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
}
