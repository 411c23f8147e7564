# Sourced by scripts/screens and the running-program benchmarks: starts the Release program inside
# the USB simulator on a fresh state of its own, and finds its control-panel window.
#
#   start_simulated_program DEVICE...     (usbsim --device arguments, such as 11 or 9,name=left)
#       sets PROGRAM_PID (the simulator's), PROGRAM_STATE (its private folder) and
#       QUENWAVE_USBSIM_CONTROL (for "usbsim send"); when PROGRAM_SEED names a command, it runs
#       first with the folder the program will keep its settings in, to leave settings there
#   wait_for_control_panel                sets CONTROL_PANEL_WINDOW (an X window id)
#   program_pid                           the program's own process id (the simulator's child)
#   stop_simulated_program
#
# The program keeps its settings for all users under /var (root) or in the home folder; each run
# here gets an empty settings folder and an empty home in a private mount namespace, so neither
# what a user left there nor another run changes what is measured or shown, and nothing is left.

SIMULATOR="$ROOT/build/release/tools/usbsim/usbsim"
PROGRAM="$ROOT/build/release/src/Quenwave"

start_simulated_program()
{
    PROGRAM_STATE=$(mktemp -d)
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
        # /var/Orvisk is where the program keeps its settings when it runs as root.
        # shellcheck disable=SC2016
        unshare --mount --propagation private -- sh -c '{ mkdir -p /var/Orvisk && mount --bind "$0" /var/Orvisk; } ||
            echo "cannot give the program settings of its own: it uses /var/Orvisk" >&2; exec "$@"' \
            "$PROGRAM_STATE/settings" "${launch[@]}" &
    else
        "${launch[@]}" &
    fi

    PROGRAM_PID=$!
}

wait_for_control_panel()
{
    CONTROL_PANEL_WINDOW=""
    local i
    for i in $(seq 300); do
        CONTROL_PANEL_WINDOW=$(xwininfo -root -tree 2>/dev/null | awk '/"Orvisk Quenwave - Control Panel"/ { print $1; exit }')
        [ -n "$CONTROL_PANEL_WINDOW" ] && return 0
        kill -0 "$PROGRAM_PID" 2>/dev/null || break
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

stop_simulated_program()
{
    if [ -n "${PROGRAM_PID:-}" ]; then
        kill -TERM "$PROGRAM_PID" 2>/dev/null || true
        wait "$PROGRAM_PID" 2>/dev/null || true
        PROGRAM_PID=""
    fi
    [ -n "${PROGRAM_STATE:-}" ] && rm -rf "$PROGRAM_STATE"
    PROGRAM_STATE=""
}
