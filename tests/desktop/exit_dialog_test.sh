#!/usr/bin/env bash
# The exit dialog in a real window under Xvfb, with no JVM: the back key on the title opens the
# "Leave Velmora?" box; Escape, Return, N and a click on No answer No and keep the game (and the
# game's window takes no key meanwhile), Y or a click on Yes ends it; SIGTERM while the box
# waits ends the game and its box within about a second.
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
# -noreset: Xvfb would otherwise reset whenever its last client leaves (each xwininfo below),
# and a game connecting in that moment finds no display.
Xvfb -displayfd 3 -screen 0 800x1000x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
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
    echo "expected $1 window(s) named Velmora, found $(windows | wc -l)" \
        "(the game is $(kill -0 $game 2>/dev/null && echo running || echo gone)); the display holds:"
    xwininfo -root -children 2>&1 | tail -n +6
    cat "$work/game.log" "$work/xvfb.log"
    exit 1
}
# A window is named before it is shown: keys and clicks need it on the screen.
wait_until_shown() {
    for _ in $(seq 300); do
        xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable" && return 0
        sleep 0.1
    done
    echo "the window $1 was never shown"; cat "$work/game.log"; exit 1
}
wait_for_windows 1
main=$(windows)
wait_until_shown "$main"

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
                wait_until_shown "$box"
                return 0
            fi
            sleep 0.1
        done
    done
    echo "the title never took the back key"; cat "$work/game.log"; exit 1
}
still_running() { # WHAT: the game must still be up, with only its own window
    wait_for_windows 1
    sleep 0.5
    kill -0 $game 2>/dev/null || { echo "$1 ended the game"; cat "$work/game.log"; exit 1; }
    echo "ok: $1 keeps the game"
}
# The box's buttons, No on the left and Yes on the right, along its bottom.
click_button() { # 1 for No, 3 for Yes
    eval "$(xdotool getwindowgeometry --shell "$box")"
    xdotool mousemove --window "$box" $((WIDTH * $1 / 4)) $((HEIGHT * 7 / 10)) click 1
}
ended_by() { # WHAT: the game must end by itself, with status 0
    for _ in $(seq 100); do
        kill -0 $game 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 $game 2>/dev/null; then
        echo "$1 did not end the game"; cat "$work/game.log"; exit 1
    fi
    local status=0
    wait $game || status=$?
    if [ $status -ne 0 ]; then
        echo "$1: the game ended with status $status"; tail -n 40 "$work/game.log"; exit 1
    fi
    wait_for_windows 0
    echo "ok: $1 ends the game"
}

for key in Escape Return n; do
    open_box
    press "$box" $key
    still_running "$key"
done
open_box
click_button 1
still_running "a click on No"

# The back key pressed on the game's window while the box is up must not reach the game (it
# would open a second box once the first is answered).
open_box
taken=$(back_keys)
press "$main" Escape
press "$box" n
wait_for_windows 1
sleep 1
[ "$(back_keys)" -eq "$taken" ] && [ "$(windows | wc -l)" -eq 1 ] ||
    { echo "the game took a key while the box was up"; cat "$work/game.log"; exit 1; }
echo "ok: the game takes no key while the box is up"

open_box
press "$box" y
ended_by Y

start_game
wait_for_windows 1
main=$(windows)
wait_until_shown "$main"
open_box
click_button 3
ended_by "a click on Yes"

# An interrupt while the box waits for its answer: the game cannot reach its next frame, so it
# is stopped a second later, its box with it.
start_game
wait_for_windows 1
main=$(windows)
wait_until_shown "$main"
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
