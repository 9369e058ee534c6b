#!/usr/bin/env bash
# The exit dialog in a real window under Xvfb, with no JVM: the back key on the title opens the
# native "Leave Velmora?" box; Escape and Return both answer No and keep the game, a click on
# Yes ends it; SIGTERM while the box waits ends the game and its box within about a second.
# Usage: exit_dialog_test.sh VELMORA. Exits 77 (skipped) without Xvfb, xdotool or xwininfo.
set -euo pipefail
velmora=$1
for tool in Xvfb xdotool xwininfo; do
    command -v $tool >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# A display of its own: Xvfb picks a free number and tells it on a pipe.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 800x1000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 10 display <&3 || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$display SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/window_leaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
unset SDL_VIDEODRIVER

start_game() {
    "$velmora" --writable "$work" >"$work/game.log" 2>&1 &
    game=$!
    pids+=($game)
}
start_game

# The top-level windows titled Velmora (xwininfo: SDL names its message box in UTF-8 only,
# which xdotool's search does not read).
windows() { xwininfo -root -children 2>/dev/null | awk '$2 == "\"Velmora\":" {print $1}'; }
wait_for_windows() { # COUNT: until that many windows named Velmora are up (a loaded machine
    # takes seconds to open a window with the software GL driver)
    for _ in $(seq 300); do
        [ "$(windows | wc -l)" -eq "$1" ] && return 0
        sleep 0.1
    done
    echo "expected $1 window(s) named Velmora, found $(windows | wc -l); the display holds:"
    xwininfo -root -children 2>&1 | tail -n +6
    cat "$work/game.log"
    exit 1
}
wait_for_windows 1
main=$(windows)

# Keys go to the focused window (there is no window manager to give focus).
press() { xdotool windowfocus --sync "$1" key "$2"; }
back_keys() { grep -c "You pressed back button" "$work/game.log" || true; }
# The title takes the back key only once its set-up is done (a second of game time, longer on a
# loaded machine), so the back key is pressed again until the game logs that it took one; then
# the box must come up.
open_box() {
    local before
    before=$(back_keys)
    for _ in $(seq 30); do
        press "$main" Escape
        for _ in $(seq 10); do
            if [ "$(back_keys)" -gt "$before" ]; then
                wait_for_windows 2
                box=$(windows | grep -vx "$main")
                return 0
            fi
            sleep 0.1
        done
    done
    echo "the title never took the back key"; cat "$work/game.log"; exit 1
}
for key in Escape Return; do
    open_box
    press "$box" $key
    wait_for_windows 1
    sleep 0.5
    kill -0 $game 2>/dev/null || { echo "$key ended the game"; cat "$work/game.log"; exit 1; }
    echo "ok: $key keeps the game"
done

# Yes is the right one of the two buttons along the box's bottom.
open_box
eval "$(xdotool getwindowgeometry --shell "$box")"
xdotool mousemove --window "$box" $((WIDTH * 3 / 4)) $((HEIGHT * 7 / 10)) click 1
for _ in $(seq 100); do
    kill -0 $game 2>/dev/null || break
    sleep 0.1
done
if kill -0 $game 2>/dev/null; then
    echo "a click on Yes did not end the game"; cat "$work/game.log"; exit 1
fi
status=0
wait $game || status=$?
if [ $status -ne 0 ]; then
    echo "the game ended with status $status"; tail -n 40 "$work/game.log"; exit 1
fi
echo "ok: a click on Yes ends the game"

# An interrupt while the box waits for its answer: the game cannot reach its next frame, so it
# is stopped a second later, its box with it.
start_game
wait_for_windows 1
main=$(windows)
open_box
kill -TERM $game
start=$(date +%s%N)
status=0
wait $game || status=$?
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
if [ $status -ne 143 ]; then
    echo "SIGTERM during the box ended the game with status $status"; tail -n 20 "$work/game.log"
    exit 1
fi
[ $elapsed_ms -lt 3000 ] || { echo "SIGTERM during the box took $elapsed_ms ms"; exit 1; }
wait_for_windows 0
echo "ok: SIGTERM during the box ends the game and the box in $elapsed_ms ms"
