#!/bin/sh
# The brief walk in a real window on a display of its own: bench_walk exits 2 when the walk
# missed a screen or the saved picture, so this checks that the window path opens every screen
# and takes the picture. Nothing here is timed.
#   window_walk_test.sh BENCH_WALK XVFB
set -u
bench=$1
xvfb=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# Xvfb picks a free display and writes its number to fd 3 once it is ready; -noreset keeps it
# from resetting between the walk's connections.
"$xvfb" -displayfd 3 -screen 0 1024x1024x24 -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/xvfb.log" &
server=$!
tries=0
while [ ! -s "$dir/display" ] && [ $tries -lt 100 ]; do
    sleep 0.1
    tries=$((tries + 1))
done
if [ ! -s "$dir/display" ]; then
    echo "Xvfb did not start:" >&2
    cat "$dir/xvfb.log" >&2
    kill "$server" 2>/dev/null
    exit 1
fi

DISPLAY=":$(cat "$dir/display")" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    "$bench" --window --brief --fresh-shader-cache
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $status
