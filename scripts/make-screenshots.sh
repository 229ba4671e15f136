#!/bin/bash
# Makes the operator's guide's pictures, docs/images/*.png, from the real
# program: builds the guide's show by running the lines of its section "The
# same show from OSC" against the test driver, opens the saved show in the
# program under Xvfb with openbox, and crops each picture to its panels,
# scaled down and in few colours. Run it again when the look changes.
#
#   scripts/make-screenshots.sh            # builds what is missing first
#
# Needs xvfb-run, openbox, xdotool, ImageMagick and liblo-tools (the set-up
# installs them); the guide's fixture type is the checkout's own.
set -euo pipefail
cd "$(dirname "$0")/.."
checkout=$PWD
driver=build/tests/LumivarTestDriver
program=build/Lumivar_artefacts/RelWithDebInfo/Lumivar
images=docs/images
guide=docs/guide.md

if [ ! -x "$driver" ] || [ ! -x "$program" ]; then
    scripts/lumivar.sh build Lumivar LumivarTestDriver
fi

work=$(mktemp -d)
consolePid=
cleanup() {
    if [ -n "$consolePid" ]; then kill "$consolePid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# Two free ports (OSC in, Art-Net out), as the guide's export line names them.
read -r OSC ARTNET < <(python3 -c '
import socket
s = [socket.socket(socket.AF_INET, socket.SOCK_DGRAM) for _ in range(2)]
for x in s: x.bind(("127.0.0.1", 0))
print(*[x.getsockname()[1] for x in s])')
export OSC ARTNET
export HOME="$work/home"
mkdir -p "$HOME"

# Wait up to $2 seconds for the file $1 to hold the text $3.
waitForText() {
    for _ in $(seq 1 $(( $2 * 10 ))); do
        grep -qF -- "$3" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    echo "make-screenshots: no \"$3\" in $1 after $2 s" >&2
    cat "$1" >&2
    return 1
}

# The section's code lines, as the guide's test reads them.
mapfile -t lines < <(awk '/^## The same show from OSC$/ { on = 1; next } /^## / { on = 0 }
                          on && /^    [^ ]/ { sub(/^ +/, ""); print }' "$guide")

log="$work/console.log"
for line in "${lines[@]}"; do
    case "$line" in
        "build/tests/LumivarTestDriver "*)
            bash -c "$line" >"$log" 2>&1 &
            consolePid=$!
            waitForText "$log" 120 "Server started on port $OSC"
            ;;
        oscsend\ *|for\ *)
            bash -c "$line"
            case "$line" in
                *"# log:"*) waitForText "$log" 30 "${line##*# log: }" ;;
            esac
            ;;
    esac
done

show="$HOME/Documents/Lumivar/first-show.vesk"
for _ in $(seq 1 200); do [ -s "$show" ] && break; sleep 0.1; done
kill "$consolePid"
wait "$consolePid" 2>/dev/null || true
consolePid=
[ -s "$show" ] || { echo "make-screenshots: the show was not saved" >&2; cat "$log" >&2; exit 1; }

# The program on a virtual screen: the window fills it, so the default
# layout's panels lie where DefaultLayout.cpp puts them.
shots="$work/shots"
mkdir -p "$shots"
cat >"$work/shoot.sh" <<'EOF'
#!/bin/bash
set -euo pipefail
program=$1 show=$2 shots=$3 log=$4
"$program" -f "$show" >"$log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
window=$(xdotool search --sync --onlyvisible --pid "$pid" --name "Lumivar" | head -n 1)
for _ in $(seq 1 600); do grep -q "Session loaded in" "$log" && break; sleep 0.1; done
# The window places itself as it starts; on a busy machine that may come
# after a first resize, so the screen is asked for until the window fills it.
for _ in $(seq 1 50); do
    xdotool windowactivate --sync "$window" windowsize --sync "$window" 1920 1080 windowmove --sync "$window" 0 0
    sleep 0.5
    xwininfo -id "$window" | grep -q "Width: 1920" && break
done
# The pointer rests at the screen's corner, over no cell it would light.
xdotool mousemove 1919 1079
# The panels repaint after the load; a picture of the screen is taken once
# two in a row are the same.
previous=
for _ in $(seq 1 100); do
    import -window root "$shots/main.png"
    sum=$(md5sum <"$shots/main.png")
    [ "$sum" = "$previous" ] && break
    previous=$sum
    sleep 0.3
done
# Once the window has drawn a key's effect: the picture, taken once two in
# a row are the same after the screen changed.
shootAfter() {
    local before
    before=$(import -window root png:- | md5sum)
    xdotool key --window "$window" "${@:2}"
    for _ in $(seq 1 100); do
        import -window root "$shots/$1.png"
        [ "$(md5sum <"$shots/$1.png")" != "$before" ] && break
        sleep 0.1
    done
    sleep 0.5
    import -window root "$shots/$1.png"
}
# "Group 1" from the keyboard: the encoders show the group's channel types.
shootAfter programmer g 1
# The Assistant ("a") in the Inspector.
shootAfter assistant a
EOF
chmod +x "$work/shoot.sh"
xvfb-run -a -s "-screen 0 1920x1080x24" scripts/with-window-manager.sh \
    "$work/shoot.sh" "$checkout/$program" "$show" "$shots" "$work/program.log"

# crop NAME SOURCE GEOMETRY WIDTH: a part of a screen picture, WIDTH pixels wide, 64 colours.
crop() {
    convert "$shots/$2.png" -crop "$3" +repage -resize "$4x" -colors 64 -strip "PNG8:$images/$1.png"
}
mkdir -p "$images"
crop window          main        1920x1080+0+0    960
crop input-encoders  programmer  574x460+0+40     480
crop fixture-grid    main        574x130+0+495    480
crop patch-helper    assistant   669x310+1251+40  480
crop virtual-buttons main        665x290+580+382  480
crop virtual-faders  main        665x400+580+680  480
ls -l "$images"
