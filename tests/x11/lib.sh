# shellcheck shell=bash
# The pieces the real-window tests share: an X server with openbox on a free
# display, a game folder of its own, the game started and its window found,
# clicks, and screens dumped with xwd until XWDCHECK passes them.
#
# Sourced by a script that has set ME (the prefix of every line it prints),
# GAME (the folder of the built game) and CHECK (the xwdcheck program), and
# then calls x11_begin. The script sets STEP as it goes, so that a failure
# says where it happened, and OK=1 once everything passed.

# Skips (77) when a tool is missing, makes the temporary folder and sets up
# the cleaning up at the end.
x11_begin() {
  local missing=() tool
  for tool in Xvfb openbox xdotool xwd; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
  done
  if ((${#missing[@]})); then
    echo "$ME: SKIPPED, missing ${missing[*]} (scripts/setup.sh --test installs them)"
    exit 77
  fi
  [ -x "$GAME/zumbrel" ] || { echo "$ME: no game at $GAME/zumbrel"; exit 1; }
  [ -f "$GAME/back.jpg" ] || { echo "$ME: $GAME holds no game data (build the gamedata target)"; exit 1; }

  TMP=$(mktemp -d "${TMPDIR:-/tmp}/zumbrel-$ME.XXXXXX")
  SHOTS=$TMP/shots
  mkdir -p "$SHOTS"
  echo "$ME: screen dumps and logs in $SHOTS"
  XVFB_PID="" WM_PID="" GAME_PID="" OK=0 STEP="start"
  trap cleanup EXIT
  trap 'exit 130' INT TERM
}

stop() {  # stop PID...: TERM, then KILL what is left after 3 s
  local pid
  for pid in "$@"; do [ -n "$pid" ] && kill "$pid" 2>/dev/null; done
  for _ in $(seq 30); do
    local alive=0
    for pid in "$@"; do [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null && alive=1; done
    ((alive)) || break
    sleep 0.1
  done
  for pid in "$@"; do
    [ -n "$pid" ] || continue
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  return 0
}
cleanup() {
  stop "$GAME_PID"
  stop "$WM_PID" "$XVFB_PID"
  if ((OK)) && [ -z "${ZB_KEEP:-}" ]; then rm -rf "$TMP"; else echo "$ME: kept $TMP"; fi
}

fail() {
  echo "$ME: FAILED at '$STEP': $*"
  if [ -s "$TMP/game.log" ]; then
    echo "---- game output ----"
    cat "$TMP/game.log"
  fi
  echo "$ME: the screen dumps are in $SHOTS"
  exit 1
}

# Waits up to SECONDS for a command to succeed; slow machines only take
# longer, they do not fail.
wait_for() {  # wait_for SECONDS COMMAND...
  local until=$((SECONDS + $1))
  shift
  while ! "$@"; do
    ((SECONDS < until)) || return 1
    sleep 0.2
  done
}

# --- the X server ------------------------------------------------------------
start_x() {  # start_x WIDTHxHEIGHT: an X server on a free display, with openbox
  local n
  # shellcheck disable=SC2317  # called through wait_for
  wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  # ZB_X_DISPLAY=N: that display number only (where several runs share a machine).
  for n in ${ZB_X_DISPLAY:-$(seq 91 99) $(seq 191 199)}; do
    # That one display may still be on its way down from the last server.
    [ -n "${ZB_X_DISPLAY:-}" ] && wait_for 10 eval '[ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]'
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 "$1x24" -nolisten tcp >"$TMP/xvfb-$1-$n.log" 2>&1 &
    XVFB_PID=$!
    export DISPLAY=:$n
    if wait_for 10 xdotool getdisplaygeometry >/dev/null 2>&1; then
      openbox --sm-disable >"$TMP/openbox-$1-$n.log" 2>&1 &
      WM_PID=$!
      # openbox is up once it has claimed the root window.
      if ! command -v xprop >/dev/null 2>&1; then
        sleep 1
        return 0
      fi
      wait_for 10 wm_up && return 0
      # A server that another one was still leaving, or that went away:
      # the next number.
      echo "$ME: openbox did not start on :$n, trying the next display"
    fi
    stop "$WM_PID" "$XVFB_PID"
    WM_PID="" XVFB_PID=""
  done
  fail "no X server with openbox could be started (see $TMP/xvfb-$1-*.log, $TMP/openbox-$1-*.log)"
}
stop_x() {
  stop "$WM_PID" "$XVFB_PID"
  WM_PID="" XVFB_PID=""
}

# --- the game ------------------------------------------------------------------
# A folder of its own: the program copied (the game finds its data beside
# the real file of the executable), the data linked, no player files.
make_folder() {  # make_folder DIR
  mkdir -p "$1"
  # One ln for all: a process per file takes seconds on a busy machine.
  ln -s "$GAME"/* "$1"/
  rm -f "$1"/zumbrel-* "$1"/*.dat "$1/zumbrel" "$1/001-0"
  cp "$GAME/zumbrel" "$1/zumbrel"
  # Pack 1's first level of our own: plain cells over two dark rows, so the
  # level cannot be won by the falls alone before the test has played it.
  { printf '\x01\x04\x18\x01\x00\x00'
    for _ in $(seq 120); do printf '\x01'; done
    for _ in $(seq 30); do printf '\x02'; done; } >"$1/001-0"
}

# The language the game is started in: English whatever the machine says,
# unless a test sets another (e.g. GAME_LANG=(-u LC_ALL LANG=de_DE.UTF-8)).
GAME_LANG=(-u LANGUAGE -u LC_MESSAGES LC_ALL=C.UTF-8)
WID=""
window_visible() { WID=$(xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | head -1) && [ -n "$WID" ]; }
# The window shows up framed by the window manager and goes full screen a
# moment later; input sent before that lands beside its target.
window_full() { xdotool getwindowgeometry "$WID" 2>/dev/null | grep -q "Position: 0,0 .*" &&
  xdotool getwindowgeometry "$WID" 2>/dev/null | grep -q "Geometry: $1\$"; }
start_game() {  # start_game DIR SCREENSIZE
  (cd "$1" && exec env "${GAME_LANG[@]}" SDL_AUDIODRIVER=dummy ./zumbrel) >"$TMP/game.log" 2>&1 &
  GAME_PID=$!
  # A machine busy with other tests (a package being built beside) may
  # take long to start a program; the window's coming is what counts here.
  wait_for 30 window_visible || fail "the game's window did not appear"
  wait_for 10 window_full "$2" || fail "the window did not go full screen ($(xdotool getwindowgeometry "$WID" | tr '\n' ' '))"
  xdotool windowactivate --sync "$WID" >/dev/null 2>&1 || xdotool windowfocus --sync "$WID" >/dev/null 2>&1
}
ended() { ! kill -0 "$GAME_PID" 2>/dev/null; }

LAST_CLICK=""
click() {
  xdotool mousemove "$1" "$2" sleep 0.05 click 1
  LAST_CLICK="$1 $2"
}

# Dumps the screen until every check passes (a screen that slides or fades
# in passes once it stands still), then keeps the passing dump as NAME.
N=0
screen() {  # screen NAME SECONDS [--fit] CHECK...
  local name=$1 secs=$2 until
  shift 2
  N=$((N + 1))
  local file
  file=$SHOTS/$(printf '%02d' "$N")-$name.xwd
  until=$((SECONDS + secs))
  while :; do
    xwd -root -silent >"$file" 2>/dev/null
    if "$CHECK" "$file" "$@" >"$file.txt" 2>&1; then
      echo "$ME: $name shown (${SECONDS}s)"
      LAST_CLICK=""
      sleep 0.3  # let the last frames of a slide settle before input
      return 0
    fi
    kill -0 "$GAME_PID" 2>/dev/null || { cat "$file.txt"; fail "the game ended"; }
    ((SECONDS < until)) || { cat "$file.txt"; fail "the screen '$name' did not show within ${secs}s"; }
    # A click that a busy X server delivered while the game was still
    # finishing a slide is given once more, as a player would, and said.
    if [[ -n "$LAST_CLICK" ]] && ((SECONDS >= until - secs / 2)); then
      echo "$ME: $name not shown yet, clicking $LAST_CLICK again"
      # shellcheck disable=SC2086
      xdotool mousemove $LAST_CLICK sleep 0.05 click 1
      LAST_CLICK=""
    fi
    sleep 0.25
  done
}

# Checks, in pixels of the game's 640 x 480 picture. A check is
# LABEL:X,Y,W,H:RRGGBB:TOLERANCE:MIN%[-MAX%].
# shellcheck disable=SC2034  # not every script uses every check
{
YELLOW=f0e070:90           # the faces of the push buttons
CREAM=fbefd0:36            # dialog panels and empty honeycomb cells
MENU_BUTTONS=(
  "Start Game:30,38,148,44:$YELLOW:60"
  "Options:30,102,148,44:$YELLOW:60"
  "How to play:30,166,148,44:$YELLOW:60"
  "Exit:30,230,148,44:$YELLOW:60")
PANEL=(
  "dialog panel left:202,40,40,260:$CREAM:50"
  "dialog panel right:400,40,40,260:$CREAM:50")
DIALOG_BUTTONS=(
  "first dialog button:268,78,104,48:$YELLOW:60"
  "second dialog button:268,150,104,48:$YELLOW:60"
  "third dialog button:268,222,104,48:$YELLOW:60")
PLAY_SIDE=(
  "Menu button:526,14,92,44:$YELLOW:60"
  "Hint button:526,188,92,44:$YELLOW:60")
BOARD=24,24,490,390
NO_DIALOG="no dialog:250,60,140,200:$CREAM:0-35"
NO_PAUSE="no pause buttons:268,104,104,20:ffe820:45:0-25"
# The main menu standing: the buttons alone also pass while a level goes
# out, whose emptied grey cells lie within the buttons' tolerance, so the
# title and the absence of the game's Menu button are checked too.
MAIN_MENU=("${MENU_BUTTONS[@]}" "$NO_DIALOG" "title:300,30,320,90:ffffff:40:8"
  "no Menu button:526,14,92,44:$YELLOW:0-5")
}

file_is() {  # file_is NAME BYTES: a file of exactly BYTES in the game's folder DIR
  [ -f "$DIR/$1" ] && [ "$(stat -c %s "$DIR/$1")" = "$2" ]
}
