#!/bin/bash
# Walks docs/guide.md's first show through the window alone, as a newcomer
# clicks it: the program under Xvfb with openbox, driven by xdotool at the
# places the guide's pictures show (the built-in layout filling a 1920 x 1080
# screen), while a listener on 127.0.0.1 reads the first PAR's dimmer from
# every Art-Net frame. Each step prints what the wire shows; the walk stops
# at the first step whose light is not the guide's. Not a test: the clicks
# are placed by the layout's look and the steps wait fixed times.
#
#   scripts/guide-walk.sh                  # builds what is missing first
#   KEEP=1 scripts/guide-walk.sh           # keeps a screen picture of each step in build/guide-walk/
#
# Needs xvfb-run, openbox, xdotool, ImageMagick and python3; the fixture type
# is the checkout's own, docs/examples/guide-par-rgbw.gdtf.
set -euo pipefail
cd "$(dirname "$0")/.."
program=$PWD/build/Lumivar_artefacts/RelWithDebInfo/Lumivar
gdtf=$PWD/docs/examples/guide-par-rgbw.gdtf

[ -x "$program" ] || scripts/lumivar.sh build Lumivar
[ -f "$gdtf" ] || { echo "guide-walk: no $gdtf" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
port=$(python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

cat >"$work/walk.sh" <<'EOF'
#!/bin/bash
set -euo pipefail
program=$1 gdtf=$2 port=$3 work=$4 shots=$5
export HOME=$work/home
unset XDG_RUNTIME_DIR   # its own instance, beside any other running
mkdir -p "$HOME"

# The wire: channel 1 of the last Art-Net frame, in hex, in $work/wire.
python3 -u - "$port" "$work/wire" <<'PY' &
import socket, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("127.0.0.1", int(sys.argv[1])))
last = None
while True:
    d, _ = s.recvfrom(1024)
    if d[:8] == b"Art-Net\0" and d[8:10] == b"\x00\x50" and len(d) > 18 and d[18] != last:
        last = d[18]
        open(sys.argv[2], "w").write("%02x\n" % last)
PY
listener=$!
"$program" >"$work/program.log" 2>&1 &
pid=$!
trap 'kill $pid $listener 2>/dev/null || true' EXIT

window=$(xdotool search --sync --onlyvisible --pid "$pid" --name "Lumivar" | head -n 1)
for _ in $(seq 1 600); do grep -q "New project ready" "$work/program.log" && break; sleep 0.1; done
for _ in $(seq 1 50); do
    xdotool windowactivate --sync "$window" windowsize --sync "$window" 1920 1080 windowmove --sync "$window" 0 0
    sleep 0.5
    xwininfo -id "$window" | grep -q "Width: 1920" && break
done
sleep 1

n=0
shot() { n=$((n + 1)); [ -z "$shots" ] || import -window root "$shots/$(printf %02d $n)-$1.png"; }
click() { xdotool mousemove "$1" "$2" click "${3:-1}"; sleep 0.5; }
# A menu entry: the pointer rests on it until the menu lights it.
pick() { xdotool mousemove "$1" $(($2 - 6)); sleep 0.3; xdotool mousemove "$1" "$2"; sleep 0.4; xdotool click 1; sleep 0.7; }
typeInto() { xdotool mousemove "$1" "$2" click --repeat 2 1; sleep 0.4; xdotool key ctrl+a; xdotool type "$3"; xdotool key Return; sleep 0.4; }
waitLog() {
    for _ in $(seq 1 100); do grep -qF -- "$1" "$work/program.log" && return 0; sleep 0.1; done
    shot "stuck"; echo "guide-walk: no \"$1\" in the log" >&2; cat "$work/program.log" >&2; return 1
}
# A step and the value the wire must show after it.
step() {
    local what=$1 want=$2 got=
    for _ in $(seq 1 50); do got=$(cat "$work/wire" 2>/dev/null || true); [ "$got" = "$want" ] && break; sleep 0.1; done
    shot "$(echo "$what" | tr -c 'A-Za-z0-9\n' '-')"
    printf '%-44s wire %s\n' "$what" "${got:-nothing}"
    [ "$got" = "$want" ] || { echo "guide-walk: the guide's light is $want" >&2; cat "$work/program.log" >&2; exit 1; }
}
# The keys of the Input Panel.
declare -A key=([Assistant]="60 88" [Clear]="268 88" [Record]="478 88" [Group]="60 176" [Preset]="174 176"
                [Cuelist]="60 220" [1]="268 220" [Enter]="382 264" [Copy]="478 176")
keys() { for k in "$@"; do click ${key[$k]}; done; }
clearAll() { xdotool mousemove ${key[Clear]} keydown shift click 1 keyup shift; sleep 0.5; }
cellMenu() { click 617 90 3; sleep 0.5; pick 650 "$1"; }   # Go 100, Off 163

# 1. The DMX output: "Interfaces", "DMX Universe 1", "Remote Port".
click 146 53; click 150 103
typeInto 1475 550 "$port"
step "1. Remote Port $port" 00
# 2. "File", "Import..." (Alt+O): the path typed into "file:".
xdotool key alt+o; sleep 1.5
xdotool type --delay 5 "$gdtf"; xdotool key Return
waitLog "Import done"
# 3. The patch helper: back to the "Input Panel" tab, "Assistant".
click 50 53
keys Assistant
click 1530 135; pick 1650 168                       # "Fixture type"
typeInto 1466 157 4                                  # "Amount"
click 1600 179; xdotool type PAR; xdotool key Return; sleep 0.4
click 1530 245; pick 1610 266                       # "Interface"
click 1455 310                                       # "Add Fixtures"
waitLog "4 fixtures added, with group PAR"
step "3. four PARs patched" 00
# 4. Group 1, "Intensity" turned to full.
keys Group 1
xdotool mousemove 30 440 mousedown 1
for _ in $(seq 1 30); do xdotool mousemove_relative 0 -10; sleep 0.02; done
xdotool mouseup 1
step "4. Group 1, Intensity to full" ff
# 5. Preset 1, Clear All, then Group 1 Preset 1.
keys Record Preset 1 Enter
waitLog "Preset recorded"
clearAll
step "5. preset 1 recorded, Clear All" 00
keys Group 1 Preset 1
step "5. Group 1 Preset 1" ff
# 6. Cue 1 of cuelist 1, Clear All; the cell's "Off" and "Go".
keys Record Cuelist 1 Enter
waitLog "New cue created"
clearAll
step "6. cue recorded, Clear All" ff
cellMenu 163
step "6. cell menu Off" 00
cellMenu 100
step "6. cell menu Go" ff
# 7. The cuelist onto the first virtual button and the first fader.
cellMenu 163
keys Copy Cuelist 1; click 649 475
step "7. Copy onto the button, cuelist Off" 00
click 649 475
step "7. the button pressed" ff
cellMenu 163
step "7. cuelist Off" 00
keys Copy Cuelist 1; click 621 920
cellMenu 100
step "7. Copy onto the fader, Go (fader down)" 00
xdotool mousemove 621 976 mousedown 1
for _ in $(seq 1 11); do xdotool mousemove_relative 0 -5; sleep 0.03; done
xdotool mouseup 1
step "7. the fader to half" 80
# 9. Save (Ctrl+S): the name typed, Return.
xdotool key ctrl+s; sleep 1.5
xdotool type --delay 30 first-show; xdotool key Return
waitLog "File saved."
[ -s "$HOME/Documents/first-show.vesk" ] || { echo "guide-walk: no ~/Documents/first-show.vesk" >&2; exit 1; }
echo "9. saved as ~/Documents/first-show.vesk"
EOF
chmod +x "$work/walk.sh"
shots=
if [ -n "${KEEP:-}" ]; then
    shots=$PWD/build/guide-walk
    rm -rf "$shots"; mkdir -p "$shots"
fi
xvfb-run -a -s "-screen 0 1920x1080x24" scripts/with-window-manager.sh "$work/walk.sh" "$program" "$gdtf" "$port" "$work" "$shots"
