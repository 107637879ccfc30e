#!/bin/sh
# The window on a real X server: Xvfb with openbox, keys and clicks through xdotool (XTEST),
# the clipboard through xclip, pictures through import. Checks the opening size, the title,
# copy to and paste from the desktop clipboard, text typed through the X input path, the
# Korean keyboard's two keys, a click on a grid cell, resizing
# and full screen keeping the 4:3 picture, Ctrl-C reaching a command on the window's text
# screen, and the shell escape from a terminal hiding the window.
#   window_test.sh PROGRAM WORKDIR
# Exit status 77: a tool is missing, the test is skipped.
set -u
program=$1
work=$2
for tool in Xvfb openbox xdotool xclip import xwininfo script; do
  command -v "$tool" >/dev/null 2>&1 || { echo "missing $tool"; exit 77; }
done
rm -rf "$work" && mkdir -p "$work" || exit 1
cd "$work" || exit 1

fail() { echo "FAIL: $*"; status=1; }
status=0
pids=
cleanup() { for p in $pids; do kill "$p" 2>/dev/null; done; }
trap cleanup EXIT

# A free display: Xvfb names the one it took.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>display.txt >xvfb.log 2>&1 &
pids="$pids $!"
for _ in $(seq 50); do [ -s display.txt ] && break; sleep 0.1; done
[ -s display.txt ] || { echo "Xvfb did not start"; exit 77; }
DISPLAY=:$(cat display.txt)
export DISPLAY
openbox >openbox.log 2>&1 &
pids="$pids $!"
sleep 1

window_of() { xdotool search --sync --onlyvisible --name 'hanjadic' 2>/dev/null | head -n 1; }
size_of() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
# The colour of one pixel of a window picture, as ImageMagick names it (srgb(r,g,b)).
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info: 2>/dev/null; }
press() { xdotool key --delay 150 "$@"; sleep 0.3; }
# Waits up to ten seconds for a condition (a loaded machine answers late); false if it never holds.
eventually() {
  for _ in $(seq 50); do
    if eval "$1"; then return 0; fi
    sleep 0.2
  done
  return 1
}
clipboard_is() { [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$1" ]; }
size_is() { [ "$(size_of "$win")" = "$1" ]; }

# Without a terminal: a command of the shell escape runs on the window's own text screen.
"$program" </dev/null >out.txt 2>err.txt &
pids="$pids $!"
win=$(window_of)
[ -n "$win" ] || { cat err.txt; fail "no window"; exit 1; }
xdotool windowactivate --sync "$win"
sleep 0.5
[ "$(size_of "$win")" = "1280x960" ] || fail "opening size $(size_of "$win"), expected 1280x960"
xwininfo -id "$win" | grep -q '漢字辭典 hanjadic' || fail "title: $(xwininfo -id "$win" | head -n 2)"

# Text from the X input path, then copy of the panel to the clipboard and the primary selection.
press space
press alt+h
xdotool type --delay 150 '天'
sleep 0.4
press Return
press ctrl+c
panel='天 하늘 천 — 부수 大(3획), 총 4획'
eventually "clipboard_is '$panel'" || fail "copied '$(xclip -o -selection clipboard)'"
[ "$(xclip -o -selection primary)" = "$panel" ] || fail "primary selection"
# The note of the copy reaches the window: the status band turns blue.
import -window "$win" note.png
[ "$(pixel note.png 1000 925)" = "srgb(0,0,170)" ] || fail "no copy note in the window: $(pixel note.png 1000 925)"

# Paste from the desktop clipboard into the reading box; Ctrl-Insert copies the grid's Hanja.
press Escape Escape
printf '한' | xclip -i -selection clipboard
press alt+h shift+Insert Return
press ctrl+Insert
eventually "clipboard_is 한" || fail "paste then copy gave '$(xclip -o -selection clipboard)'"
# The Korean keyboard's 한자 key converts as F9 does (the second cell of 한's list is 寒), and
# its 한/영 key switches to English as Shift-Space does.
press Escape Escape alt+h g k s Hangul_Hanja Right Return
press ctrl+c
eventually "clipboard_is 寒" || fail "the Hanja key gave '$(xclip -o -selection clipboard)'"
press Escape alt+h Hangul a b
press ctrl+c
eventually "clipboard_is ab" || fail "the Hangul key gave '$(xclip -o -selection clipboard)'"
printf '한' | xclip -i -selection clipboard
press Escape Hangul alt+h shift+Insert Return
# A click on the third cell of the grid (emulated pixel 293,180, twice as large here).
xdotool mousemove --window "$win" 586 360 click 1
sleep 0.4
press ctrl+c
eventually "clipboard_is 恨" || fail "click then copy gave '$(xclip -o -selection clipboard)'"
press Escape Escape

# A wide window: the 4:3 picture in the middle, black at the sides.
xdotool windowsize "$win" 1000 500
eventually "size_is 1000x500" || fail "resized to $(size_of "$win")"
sleep 0.5
import -window "$win" wide.png
[ "$(pixel wide.png 50 250)" = "srgb(0,0,0)" ] || fail "no black band left of the picture: $(pixel wide.png 50 250)"
[ "$(pixel wide.png 500 250)" = "srgb(0,0,170)" ] || fail "no picture in the middle: $(pixel wide.png 500 250)"
# Full screen with F11: the whole screen, the picture 1440x1080 in the middle.
press F11
eventually "size_is 1920x1080" || fail "full screen is $(size_of "$win")"
sleep 0.5
import -window "$win" full.png
[ "$(pixel full.png 120 540)" = "srgb(0,0,0)" ] || fail "full screen left band: $(pixel full.png 120 540)"
[ "$(pixel full.png 960 540)" = "srgb(0,0,170)" ] || fail "full screen picture: $(pixel full.png 960 540)"
press alt+Return
eventually "size_is 1000x500" || fail "Alt-Enter did not leave full screen: $(size_of "$win")"
# Ctrl-C reaches a command on the window's text screen and ends it, rather than copying; a key
# after "Press any key" brings the main screen back.
press alt+j
xdotool type --delay 50 'sleep 60'
press Return
sleep 1
press ctrl+c
sleep 1
eventually "xdotool key space; sleep 0.3; import -window $win back.png && [ \"\$(pixel back.png 500 250)\" = 'srgb(0,0,170)' ]" ||
  fail "Ctrl-C did not end the command on the window's text screen: $(pixel back.png 500 250)"
press alt+x y
sleep 0.5

# The shell escape from a terminal: the window is hidden while the command runs.
script -qfec "'$program'" typescript.txt </dev/null >/dev/null 2>&1 &
pids="$pids $!"
win=$(window_of)
[ -n "$win" ] || { fail "no window on a terminal"; exit 1; }
xdotool windowactivate --sync "$win"
press space alt+j
xdotool type --delay 50 'sleep 4'
press Return
eventually "xwininfo -id $win | grep -q IsUnMapped" || fail "the window stayed on screen during the command"
eventually "xwininfo -id $win | grep -q IsViewable" || fail "the window did not come back"
exit $status
