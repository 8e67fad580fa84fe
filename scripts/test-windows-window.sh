#!/usr/bin/env bash
# The Windows window's test: drives the real build-windows/valdremo.exe under Wine on a private Xvfb
# display with xdotool, in a throw-away Wine prefix and home folder of its own.
#   - the window opens with its client area and every control at its design place (twips to pixels),
#     at 96, 144 and 192 dots per inch;
#   - the samples given on the command line are listed; "Start Converting" writes four PNGs to the
#     Desktop folder whose pixels equal the Linux pcx2png's PNGs of the same files; "Done." closes the run;
#   - the settings are REG_SZ values under HKCU\Software\Kavrintel\Valdremo (wine reg query);
#   - nothing of the converter is left in %TEMP%, and a planted %TEMP%\pcx2png.exe (then a planted
#     folder of that name) never runs and does not stop the run;
#   - "Stop Converting" and Esc stop a run: no PNG of the file at hand, the others named as not converted.
#   - the keyboard: Tab and Shift+Tab go through the controls in the order of their places, Enter
#     presses the focused button (the input box of "Add All", answered by typing);
#   - a folder and a file dropped on the list from another program are listed;
#   - the pointer over the buttons is the one from HAND-M.CUR, the arrow without that file;
#   - a failure in a handler without a trap (every settings write refused) shows a plain message and
#     the window goes on.
# The window's state is read from outside by WindowProbe.exe (tests/app-win32), a second Windows
# program on the same desktop. Expects build-windows/valdremo.exe (scripts/build-windows.sh) and
# builds the Linux pcx2png into build-windows/linux-reference when it is not there.
#   scripts/test-windows-window.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
exe="$root/build-windows/valdremo.exe"
[ -f "$exe" ] || {
  echo "build-windows/valdremo.exe is missing: run scripts/build-windows.sh" >&2
  exit 2
}
for tool in wine Xvfb xdotool convert x86_64-w64-mingw32-gcc; do
  command -v "$tool" >/dev/null || {
    echo "SKIP: the window test needs $tool" >&2
    exit 0
  }
done

reference="$root/build-windows/linux-reference/codec/pcx2png"
if [ ! -x "$reference" ]; then
  cmake -S . -B build-windows/linux-reference -G Ninja -DCMAKE_BUILD_TYPE=Release -DVALDREMO_BUILD_GUI=OFF \
    -DVALDREMO_BUILD_TESTS=OFF >/dev/null
  cmake --build build-windows/linux-reference -j2 --target pcx2png >/dev/null
fi

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A home of its own: Wine links the prefix's Desktop to $HOME/Desktop.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME/Desktop"
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 30 display <&"$displayfd"
export DISPLAY=":$display"
wineboot -i >/dev/null 2>&1

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
pass() { echo "ok: $*"; }

# The program folder: the program and what lies beside it.
program="$work/program"
mkdir -p "$program"
cp "$exe" "$program/"
cp -r "$root/resources/beside/." "$program/"
x86_64-w64-mingw32-gcc -O2 -o "$work/WindowProbe.exe" "$root/tests/app-win32/WindowProbe.c" -lcomctl32 -lgdi32
x86_64-w64-mingw32-gcc -O2 -o "$work/planted.exe" "$root/tests/app-win32/PlantedConverter.c"
probe() { wine "$work/WindowProbe.exe" 2>/dev/null | tr -d '\r'; }

temp_unix="$(winepath -u "$(wine cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')" 2>/dev/null)"
mkdir -p "$temp_unix"
desktop="$HOME/Desktop"

wait_for() { # wait_for SECONDS PATTERN: the probe's output matches PATTERN
  local until=$((SECONDS + $1))
  while [ $SECONDS -lt $until ]; do
    probe | grep -qE "$2" && return 0
    sleep 0.5
  done
  return 1
}

# The design's places in twips (left, top, width, height, and the container's offset), by control id.
expected_controls() { # DPI
  python3 - "$1" <<'EOF'
import sys
dpi = int(sys.argv[1])
px = lambda t: (t * dpi + 720) // 1440
f1 = (120, 3720)
f4 = (f1[0] + 480, f1[1] + 510)
table = {
    1001: (120, 120, 7800, 2535, (0, 0)),      # ListView1
    1002: (120, 6180, 7800, 405, (0, 0)),      # ProgressBar1
    1003: (120, 2750, 3840, 405, (0, 0)),      # PushButton1
    1004: (4080, 2750, 3840, 405, (0, 0)),     # PushButton4
    1005: (120, 5660, 7800, 405, (0, 0)),      # PushButton2
    1006: (120, 3260, 3840, 405, (0, 0)),      # PushButton6
    1007: (4080, 3260, 3840, 405, (0, 0)),     # PushButton7
    1008: (120, 3720, 7800, 1815, (0, 0)),     # Frame1
    1009: (480, 510, 6840, 810, f1),           # Frame4
    1010: (240, 300, 5670, 345, f4),           # Text1
    1011: (6000, 300, 600, 345, f4),           # PushButton9
    1012: (240, 300, 3615, 255, f1),           # Option1
    1013: (240, 1410, 3615, 255, f1),          # Option2
}
print(f"client {px(8040)} {px(6705)}")
for cid, (l, t, w, h, (ox, oy)) in sorted(table.items()):
    print(f"control {cid} {px(ox + l)} {px(oy + t)} {px(w)} {px(h)}")
EOF
}

check_layout() { # DPI
  local state expected
  state="$(probe)"
  expected="$(expected_controls "$1")"
  if diff <(echo "$expected") <(
    echo "$state" | grep '^client '
    echo "$state" | grep -E '^control 10(0[1-9]|1[0-3]) ' | sort -k2,2n
  ); then
    pass "window and controls at their places at $1 dpi"
  else
    fail "window or controls out of place at $1 dpi (expected <, found >)"
  fi
}

click_control() { # ID
  local state ox oy left top width height
  state="$(probe)"
  read -r ox oy <<<"$(echo "$state" | awk '$1=="origin"{print $2, $3}')"
  read -r left top width height <<<"$(echo "$state" | awk -v id="$1" '$1=="control" && $2==id {print $3, $4, $5, $6}')"
  xdotool mousemove $((ox + left + width / 2)) $((oy + top + height / 2)) click 1
}

start_program() { # ARGS...
  (cd "$program" && wine "$program/valdremo.exe" "$@" >/dev/null 2>&1 &)
  wait_for 90 '^rows [1-9]' || wait_for 5 '^client'
}

stop_program() {
  wineserver -k 2>/dev/null || true
  sleep 1
}

convert_and_wait() {
  click_control 1005 # Start Converting
  if wait_for 120 '^message Done\.'; then
    pass "the run closes with \"Done.\""
  else
    fail "no closing message; probe says: $(probe | grep -E '^(message|caption)' | tr '\n' ' ')"
  fi
  if probe | grep -q 'could not be converted'; then fail "the closing message names failures: $(probe | grep '^message')"; fi
  xdotool key Return
  sleep 1
}

compare_pngs() {
  local sample name ok=0
  for sample in "$program"/Samples/*.pcx; do
    name="$(basename "${sample%.pcx}")"
    if [ ! -f "$desktop/$name.png" ]; then
      fail "$name.png not written to the Desktop folder"
      continue
    fi
    "$reference" -o "$work/reference.png" "$sample"
    if cmp -s <(convert "$work/reference.png" -depth 8 rgba:-) <(convert "$desktop/$name.png" -depth 8 rgba:-); then
      ok=$((ok + 1))
    else
      fail "$name.png differs from the Linux pcx2png's PNG of $name.pcx"
    fi
  done
  if [ "$ok" -eq 4 ]; then pass "four PNGs on the Desktop, pixels equal to the Linux build's"; fi
}

nothing_left_in_temp() {
  local left
  left="$(find "$temp_unix" -maxdepth 1 -iname 'pcx2png-*' | head -3)"
  if [ -z "$left" ]; then pass "nothing of the converter left in %TEMP%"; else fail "left in %TEMP%: $left"; fi
}

echo "== valdremo.exe under Wine on Xvfb ($DISPLAY)"
# A planted converter where a run would once have put its own.
cp "$work/planted.exe" "$temp_unix/pcx2png.exe"
start_program "$program\\Samples" || true
check_layout 96
if probe | grep -q '^rows 4$'; then
  pass "the samples given on the command line are listed"
else
  fail "rows after start: $(probe | grep '^rows')"
fi
# Both options clicked: both keys written each time, the last click's state kept.
click_control 1013
sleep 1
click_control 1012
sleep 1
convert_and_wait
compare_pngs
nothing_left_in_temp
if [ -e "$temp_unix/planted-ran" ]; then
  fail "the planted %TEMP%\\pcx2png.exe ran"
else
  pass "the planted %TEMP%\\pcx2png.exe never ran"
fi

# A planted folder of that name does not stop a run either.
rm -f "$temp_unix/pcx2png.exe" "$desktop"/*.png
mkdir "$temp_unix/pcx2png.exe"
convert_and_wait
compare_pngs
if [ -d "$temp_unix/pcx2png.exe" ]; then pass "the planted folder is left as it was"; else fail "the planted folder is gone"; fi
nothing_left_in_temp
stop_program

# A file the converter refuses is named in the closing message with the converter's reason.
rm -f "$desktop"/*.png
printf 'not a picture' >"$work/broken.pcx"
start_program "$(winepath -w "$work/broken.pcx" 2>/dev/null)" "$program\\Samples\\marbles-256.pcx" || true
click_control 1005
if wait_for 120 '^message Done\.\|\|1 of 2 files could not be converted:\|.*broken\.pcx: .+'; then
  pass "the closing message names the file that could not be converted, with the reason"
else
  fail "closing message: $(probe | grep '^message')"
fi
[ -f "$desktop/marbles-256.png" ] || fail "the good file beside the broken one was not converted"
stop_program

# Closing the window while the converter works on a big file ends the converter and leaves no PNG.
rm -f "$desktop"/*.png
python3 "$root/tests/app-win32/make-big-pcx.py" "$work/big.pcx" 14000
start_program "$(winepath -w "$work/big.pcx" 2>/dev/null)" || true
click_control 1005
until=$((SECONDS + 30))
while [ -z "$(find "$temp_unix" -maxdepth 1 -iname 'pcx2png-*.exe')" ] && [ $SECONDS -lt $until ]; do sleep 0.2; done
sleep 1
wine "$work/WindowProbe.exe" close >/dev/null 2>&1 || fail "no window to close during the run"
until=$((SECONDS + 30))
while probe | grep -q '^client' && [ $SECONDS -lt $until ]; do sleep 0.5; done
if probe | grep -q '^client'; then
  fail "the window did not close during the run"
else
  sleep 1
  left="$(find "$desktop" -mindepth 1 | head -3)"
  if [ -z "$left" ]; then pass "closed during a run: no PNG, partial or whole, on the Desktop"; else fail "left on the Desktop: $left"; fi
  nothing_left_in_temp
fi
stop_program

# "Stop Converting" (the start button during a run), then Esc, end the run while the converter
# works on a big file: no PNG of it, the closing message names what was not converted.
rm -f "$desktop"/*.png
start_program "$(winepath -w "$work/big.pcx" 2>/dev/null)" "$program\\Samples\\marbles-256.pcx" || true
for how in button Escape; do
  click_control 1005
  until=$((SECONDS + 30))
  while [ -z "$(find "$temp_unix" -maxdepth 1 -iname 'pcx2png-*.exe')" ] && [ $SECONDS -lt $until ]; do sleep 0.2; done
  sleep 1
  if [ "$how" = button ]; then click_control 1005; else xdotool key Escape; fi
  if wait_for 60 '^message Stopped\.\|\|The run was stopped; 2 files not converted:\|.*big\.pcx\|.*marbles-256\.pcx'; then
    pass "stopped by $how: the closing message names both files as not converted"
  else
    fail "stopped by $how: closing message: $(probe | grep '^message')"
  fi
  left="$(find "$desktop" -mindepth 1 | head -3)"
  if [ -z "$left" ]; then pass "stopped by $how: no PNG, partial or whole, on the Desktop"; else fail "left on the Desktop: $left"; fi
  xdotool key Return
  sleep 1
  nothing_left_in_temp
done
stop_program

settings="$(wine reg query 'HKCU\Software\Kavrintel\Valdremo' 2>/dev/null | tr -d '\r')"
for row in 'Text1 REG_SZ C:\\users\\.*\\Desktop\\$' 'Option1 REG_SZ True$' 'Option2 REG_SZ False$'; do
  if echo "$settings" | grep -qE "^ +${row// / +}"; then
    pass "registry: $row"
  else
    fail "registry lacks $row; found: $settings"
  fi
done

echo "== The keyboard, a drop, the hand pointer, a dialog and a failure outside the traps"
stop_program
rm -f "$desktop"/*.png
start_program || true
wait_for 30 '^focus 1001$' || fail "the list does not have the focus at start: $(probe | grep '^focus')"

# Tab goes through every control it can reach in the order of their places: top to bottom, then
# left to right; Shift+Tab goes back the same way.
visual_order() {
  local state
  state="$(probe)"
  echo "$state" | awk '$1=="tabstop"{stop[$2]=1} $1=="control"{place[$2]=$4 " " $3} END{for (id in stop) print place[id], id}' |
    sort -n -k1,1 -k2,2 | awk '{print $3}' | tr '\n' ' '
}
focus_round() { # KEY: the focus after each press, from the list round to it again
  local seen="1001 " id
  for _ in $(seq 1 15); do
    xdotool key "$1"
    sleep 0.3
    id="$(probe | awk '$1=="focus"{print $2}')"
    [ "$id" = 1001 ] && break
    seen+="$id "
  done
  echo "$seen"
}
expected="$(visual_order)"
forward="$(focus_round Tab)"
backward="$(focus_round shift+Tab)"
reversed="1001 $(echo "$backward" | cut -d' ' -f2- | tr ' ' '\n' | grep . | tac | tr '\n' ' ')"
if [ "$forward" = "$expected" ] && [ "$reversed" = "$expected" ] \
  && [ "$expected" = "1001 1003 1004 1006 1007 1012 1010 1011 1005 " ]; then
  pass "Tab and Shift+Tab follow the places of the controls: $expected"
else
  fail "tab order: places give '$expected', Tab gives '$forward', Shift+Tab reversed gives '$reversed'"
fi

# The hand pointer from HAND-M.CUR over a push button, the arrow beside the buttons. Another
# process sees a pointer only as a handle: the same handle is the same pointer.
screen_point() { # ID DX DY: the screen point DX, DY inside control ID
  local state ox oy left top
  state="$(probe)"
  read -r ox oy <<<"$(echo "$state" | awk '$1=="origin"{print $2, $3}')"
  read -r left top <<<"$(echo "$state" | awk -v id="$1" '$1=="control" && $2==id {print $3, $4}')"
  echo $((ox + left + $2)) $((oy + top + $3))
}
pointer_over() { # ID DX DY
  xdotool mousemove $(screen_point "$@")
  sleep 0.5
  probe | awk '$1=="cursor"{print $2}'
}
pointers_with_hand="$(pointer_over 1003 20 10) $(pointer_over 1005 20 10) $(pointer_over 1008 3 60)"

# Files and folders dropped on the list from another program: the folder's PCX files and the file.
dropped_folder="$(winepath -w "$program/Samples" 2>/dev/null)"
dropped_file="$(winepath -w "$program/Samples/marbles-256.pcx" 2>/dev/null)"
wine "$work/WindowProbe.exe" drop "$dropped_folder" "$dropped_file" >/dev/null 2>&1 || fail "the drop was not posted"
if wait_for 30 '^rows 5$'; then
  pass "a dropped folder and file are listed (4 + 1 rows)"
else
  fail "rows after the drop: $(probe | grep '^rows')"
fi

# Enter on the focused "Add All PCX File(s) In Folder" opens its input box; the answer is stored
# as typed and the folder picker that follows is cancelled.
xdotool key Tab Tab
sleep 0.3
if probe | grep -q '^focus 1004$'; then
  xdotool key Return
  if wait_for 20 '^message Enter file extension to load:'; then
    pass "Enter on the focused button opens the input box of \"Add All\""
    xdotool type --delay 50 tif
    xdotool key Return
    sleep 2
    xdotool key Escape
    sleep 1
    if wine reg query 'HKCU\Software\Kavrintel\Valdremo' /v Extension 2>/dev/null | tr -d '\r' | grep -qE 'Extension +REG_SZ +tif$'; then
      pass "the input box's answer is stored (Extension = tif)"
    else
      fail "Extension after the input box: $(wine reg query 'HKCU\Software\Kavrintel\Valdremo' /v Extension 2>&1 | tr -d '\r' | grep Extension)"
    fi
  else
    fail "Enter on \"Add All\" opened nothing: $(probe | grep -E '^(caption|message)' | tr '\n' ' ')"
  fi
else
  fail "two Tabs from the list do not reach \"Add All\": $(probe | grep '^focus')"
fi
probe | grep -q '^client' || fail "the window is gone after the dialogs"
stop_program

# Without HAND-M.CUR beside the program the custom pointer is the arrow.
mv "$program/HAND-M.CUR" "$work/HAND-M.CUR"
start_program || true
pointers_without_hand="$(pointer_over 1003 20 10) $(pointer_over 1008 3 60)"
mv "$work/HAND-M.CUR" "$program/HAND-M.CUR"
stop_program
read -r button_a button_b beside <<<"$pointers_with_hand"
read -r plain_button plain_beside <<<"$pointers_without_hand"
if [ -n "$button_a" ] && [ "$button_a" = "$button_b" ] && [ "$button_a" != "$beside" ] && [ -n "$plain_button" ] \
  && [ "$plain_button" = "$plain_beside" ]; then
  pass "the pointer over the buttons is the one from HAND-M.CUR (the arrow without the file)"
else
  fail "pointers with HAND-M.CUR (button, button, beside): $pointers_with_hand; without: $pointers_without_hand"
fi

# A failure outside the traps ends its handler with a plain message and the window goes on. Below
# a volatile HKCU\Software\Kavrintel the registry refuses the lasting key Valdremo, so every
# settings write fails (the volatile key is gone when wineserver ends).
wine reg delete 'HKCU\Software\Kavrintel' /f >/dev/null 2>&1 || true
wine "$work/WindowProbe.exe" volatile-settings >/dev/null 2>&1 || true
start_program || true
# Start-up's own writes are trapped: each report names its label and is answered with Return.
wait_seconds=30
while wait_for "$wait_seconds" '^caption Application Error'; do
  xdotool key Return
  sleep 1
  wait_seconds=3
done
wait_for 30 '^client' || fail "no window after the trapped report"
click_control 1013 # Option2: its handler stores both options and has no trap
if wait_for 20 '^message Could not write the setting Option1'; then
  if probe | grep -q '^caption Valdremo$'; then
    pass "a failing option handler shows a plain message (not the failure report)"
  else
    fail "the option handler's failure: $(probe | grep -E '^(caption|message)' | tr '\n' ' ')"
  fi
  xdotool key Return
  sleep 1
  if probe | grep -q '^client'; then pass "the window goes on after the failure"; else fail "the window ended after the failure"; fi
else
  fail "no message for the failing option handler: $(probe | grep -E '^(caption|message)' | tr '\n' ' ')"
fi
stop_program

# At 150 % and 200 %: every place scales with the twips.
for dpi in 144 192; do
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  stop_program
  start_program "$program\\Samples" || true
  check_layout "$dpi"
  stop_program
done

echo "== The installer under Wine: silent install, the installed program starts, silent uninstall"
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
stop_program
(cd "$work" && "$root/scripts/package-windows.sh" >/dev/null)
setup="$(ls "$work"/valdremo-*-setup.exe)"
wine "$setup" /S >/dev/null 2>&1 || fail "the installer ended with an error"
installed="$(winepath -u "$(wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')\\Programs\\Valdremo" 2>/dev/null)"
menu="$(winepath -u "$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')\\Microsoft\\Windows\\Start Menu\\Programs\\Valdremo.lnk" 2>/dev/null)"
for file in valdremo.exe pcx2png.exe HAND-M.CUR drag.ico uninstall.exe Samples/marbles-256.pcx; do
  if [ ! -f "$installed/$file" ]; then fail "not installed: $file"; fi
done
if [ -f "$menu" ]; then pass "installed, with its Start-menu entry"; else fail "no Start-menu entry at $menu"; fi
if wine reg query 'HKCU\Software\Classes\.pcx\OpenWithProgids' 2>/dev/null | grep -q 'Kavrintel.Valdremo.pcx'; then
  pass "\"Open with\" lists Valdremo for .pcx"
else
  fail "no \"Open with\" entry for .pcx"
fi
(cd "$installed" && wine "$installed/valdremo.exe" "$program\\Samples\\marbles-256.pcx" >/dev/null 2>&1 &)
if wait_for 90 '^rows 1$'; then pass "the installed program starts and lists the file it was given"; else fail "the installed program did not start"; fi
stop_program
wine "$installed/uninstall.exe" /S >/dev/null 2>&1 || true
# The uninstaller runs on from a copy of itself; wait for the folder to go.
until=$((SECONDS + 60))
while [ -e "$installed" ] && [ $SECONDS -lt $until ]; do sleep 1; done
if [ -e "$installed" ]; then fail "left after uninstalling: $(find "$installed" | head -5 | tr '\n' ' ')"; else pass "the program folder is gone"; fi
if [ -e "$menu" ]; then fail "the Start-menu entry is left"; fi
for key in 'HKCU\Software\Classes\Kavrintel.Valdremo.pcx' 'HKCU\Software\Classes\Applications\valdremo.exe' \
  'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Valdremo'; do
  if wine reg query "$key" >/dev/null 2>&1; then fail "left in the registry: $key"; fi
done
if wine reg query 'HKCU\Software\Kavrintel\Valdremo' 2>/dev/null | grep -q Text1; then
  pass "uninstalled; the user's settings stay"
else
  fail "the user's settings were removed"
fi

if [ "$failures" -gt 0 ]; then
  echo "window test: $failures failure(s)"
  exit 1
fi
echo "window test: all passed"
