#!/usr/bin/env bash
# Installs the build into a temporary prefix and meets the installed programs
# as a user would: their desktop entries, metadata, file type and icons
# validate; their command lines answer without a display; started from the
# menu entries' commands on a virtual X display with a temporary home, each
# shows its window with its icon, opens its help page from share/, and keeps
# its files in the per-user folders, never beside the executable.
#
# usage: installed_programs.sh BUILD_FOLDER
set -euo pipefail
build=$(cd "$1" && pwd)

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
planted_settings=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "$planted_settings" ] && rm -f "$planted_settings"
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
touch "$work/installed"
share=$prefix/share

echo "== desktop entries, metadata, file type, icons, man pages"
desktop-file-validate "$share"/applications/*.desktop
appstreamcli validate --no-net "$share"/metainfo/*.metainfo.xml
for id in org.corvanapairwell.Corvana org.corvanapairwell.Pairwell; do
  [ -f "$share/applications/$id.desktop" ] || fail "no desktop entry $id.desktop"
  [ -f "$share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon for $id"
  for size in 48 128 256; do
    file "$share/icons/hicolor/${size}x${size}/apps/$id.png" | grep -q "PNG image data, $size x $size" \
      || fail "no $size pixel icon for $id"
  done
done
cp -r "$share/mime" "$work/mime"
update-mime-database "$work/mime" >"$work/mime.log" 2>&1 || fail "update-mime-database: $(cat "$work/mime.log")"
grep -qx '[0-9]*:text/x-corvana-rolodex:\*\.crv' "$work/mime/globs2" || fail "*.crv is not text/x-corvana-rolodex"
grep -q '^MimeType=text/x-corvana-rolodex;$' "$share/applications/org.corvanapairwell.Corvana.desktop" \
  || fail "Corvana's entry does not open rolodex files"
for program in corvana pairwell; do
  man --warnings -l "$share/man/man1/$program.1" 2>"$work/man.err" >/dev/null
  [ ! -s "$work/man.err" ] || fail "man page of $program: $(cat "$work/man.err")"
done

echo "== command lines, with no display to open a window on"
# run_without_display OUT ERR PROGRAM ARG...: the exit code in $status.
run_without_display() {
  local out=$1 err=$2
  shift 2
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$@" >"$out" 2>"$err" || status=$?
}
for program in corvana pairwell; do
  run_without_display "$work/out" "$work/err" "$prefix/bin/$program" --help
  [ "$status" -eq 0 ] || fail "$program --help exits with $status: $(cat "$work/err")"
  grep -q -- '--version' "$work/out" || fail "$program --help does not list --version"

  run_without_display "$work/out" "$work/err" "$prefix/bin/$program" --version
  [ "$status" -eq 0 ] || fail "$program --version exits with $status"
  grep -qx "${program^} [0-9.]*" "$work/out" || fail "$program --version says: $(cat "$work/out")"

  run_without_display "$work/out" "$work/err" "$prefix/bin/$program" --no-such-option
  [ "$status" -eq 2 ] || fail "$program --no-such-option exits with $status"
  [ ! -s "$work/out" ] || fail "$program --no-such-option writes on standard output"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$program --no-such-option says: $(cat "$work/err")"
  grep -q "^$program: .*no-such-option" "$work/err" || fail "$program --no-such-option says: $(cat "$work/err")"
done
run_without_display "$work/out" "$work/err" "$prefix/bin/pairwell" --help
grep -q -- '--demo' "$work/out" || fail "pairwell --help does not list --demo"

echo "== the installed programs on a virtual display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start"
DISPLAY=":$(cat "$work/display")"
export DISPLAY QT_QPA_PLATFORM=xcb
export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data
export PATH=$prefix/bin:$PATH
unset CORVANA_HOME PAIRWELL_HOME XDG_RUNTIME_DIR
mkdir -p "$HOME"

# menu_command ID FILE: the Exec line of the desktop entry ID, %f as FILE.
menu_command() {
  local exec
  exec=$(sed -n 's/^Exec=//p' "$share/applications/$1.desktop" | head -n 1)
  echo "${exec//%f/$2}"
}

# wait_for_window TITLE_REGEX: the id of the first window whose title matches.
wait_for_window() {
  timeout 120 xdotool search --sync --onlyvisible --name "$1" | head -n 1
}

# wait_for_line REGEX FILE: true once FILE holds a line that matches.
wait_for_line() {
  for _ in $(seq 300); do
    grep -q "$1" "$2" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# has_icon WINDOW: true once the window carries an icon for the task bar
# (Qt may set it just after the window appears).
has_icon() {
  for _ in $(seq 100); do
    xprop -id "$1" _NET_WM_ICON | grep -q 'Icon (' && return 0
    sleep 0.1
  done
  return 1
}

# start_program COMMAND...: starts it in the background, its pid in $program_pid.
start_program() {
  "$@" >"$work/program.log" 2>&1 &
  program_pid=$!
}

stop_program() {
  kill "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
}

# The settings an earlier run from the build folder left there are kept.
build_settings=$build/corvana/Corvana.ini
if [ ! -e "$build_settings" ]; then
  planted_settings=$build_settings
  printf '[Installed]\r\nKept=from the build folder\r\n' >"$build_settings"
fi

cp "$share/corvana/sample.crv" "$work/friends.crv"
# shellcheck disable=SC2046 # the menu entry's command, split into words
start_program $(menu_command org.corvanapairwell.Corvana "$work/friends.crv")
corvana=$(wait_for_window '^Corvana Version 2\.0 - \[.*friends\.crv\]$') \
  || fail "Corvana shows no window on the file: $(cat "$work/program.log")"
[ -n "$corvana" ] || fail "Corvana shows no window on the file: $(cat "$work/program.log")"
has_icon "$corvana" || fail "Corvana's window has no icon"
settings=$XDG_CONFIG_HOME/Corvana/Corvana.ini
timeout 30 xdotool windowfocus --sync "$corvana"
# Save Now records the file as the last one, in the settings file.
xdotool key ctrl+s
wait_for_line "^File=.*friends\.crv" "$settings" || fail "Corvana does not keep its last file in $settings"
xdotool key F1
wait_for_window '^Corvana Help$' >/dev/null || fail "Corvana's help page does not open"
stop_program
[ ! -e "$XDG_DATA_HOME/Corvana/Corvana.ini" ] || fail "Corvana keeps its settings in the data folder"
if [ -n "$planted_settings" ]; then
  grep -q "^Kept=from the build folder" "$settings" || fail "the build folder's settings were not taken over"
fi

# shellcheck disable=SC2046
start_program $(menu_command org.corvanapairwell.Pairwell "")
pairwell=$(wait_for_window '^Pairwell 1\.0$') || fail "Pairwell shows no window: $(cat "$work/program.log")"
[ -n "$pairwell" ] || fail "Pairwell shows no window: $(cat "$work/program.log")"
has_icon "$pairwell" || fail "Pairwell's window has no icon"
[ -s "$XDG_DATA_HOME/Pairwell/dating.db" ] || fail "Pairwell's database is not in the data folder"
timeout 30 xdotool windowfocus --sync "$pairwell"
# Help > Contents: the menu opens as a second window of the program.
xdotool key alt+h
for _ in $(seq 300); do
  [ "$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | wc -l)" -ge 2 ] && break
  sleep 0.1
done
xdotool key Return
wait_for_window '^Pairwell Help$' >/dev/null || fail "Pairwell's help page does not open"
stop_program

written=$(find "$prefix" -newer "$work/installed" -print)
[ -z "$written" ] || fail "the installed programs wrote into their prefix: $written"
echo "PASS"
