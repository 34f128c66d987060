#!/usr/bin/env bash
# Takes the screenshots of the README under a virtual X server: the main window, the four pages
# of the print setup dialog, the preview of the report, the program after a graphics print to
# "Print to PDF", the first page of that PDF, the dialog's first two pages in German and Russian
# (with their mnemonics underlined), and the main window and the dialog in a dark colour scheme.
# QOR_SCREENSHOT_DISPLAY (":NN") names the X display to use; otherwise a free one is taken.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/install-deps
for tool in Xvfb:xvfb xdotool:xdotool import:imagemagick; do
  command -v "${tool%%:*}" >/dev/null || apt-get install -y -qq "${tool##*:}" >/dev/null
done
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target qorprint-demo dark_scheme_demo >/dev/null

work=$(mktemp -d)
display=${QOR_SCREENSHOT_DISPLAY:-}
[ -n "$display" ] || for n in $(seq 90 99); do  # a display nobody else uses
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=:$n; break; }
done
[ -n "$display" ] || { echo "no free X display" >&2; exit 1; }
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
demo=
trap 'kill $demo $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY=$display CUPS_SERVER=/nonexistent  # no printer: "Print to PDF"
sleep 1

window_named() {
  for _ in $(seq 50); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) && [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.1
  done
  echo "no window $1" >&2
  exit 1
}
shoot() { sleep 0.4; import -window "$1" "$root/docs/$2"; echo "docs/$2"; }

(cd "$work" && exec "$root/build/app/qorprint-demo") >/dev/null 2>&1 &
demo=$!
main=$(window_named Form1)
shoot "$main" main-window.png

eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 189)) $((Y + 212)) click 1  # "Print Grid"
dialog=$(window_named "Print setup")
eval "$(xdotool getwindowgeometry --shell "$dialog")"
tab=37
for page in common page-setup numbering text; do
  xdotool mousemove $((X + tab)) $((Y + 12)) click 1
  shoot "$dialog" "dialog-$page.png"
  case $page in common) tab=115 ;; page-setup) tab=190 ;; numbering) tab=251 ;; esac
done
xdotool mousemove $((X + 37)) $((Y + 12)) click 1
xdotool mousemove $((X + 279)) $((Y + 211)) click 1  # "Preview"
preview=$(window_named "Print preview")
shoot "$preview" preview.png
xdotool key Escape
sleep 0.4
xdotool mousemove $((X + 115)) $((Y + 211)) click 1  # OK: graphics mode, to "Print to PDF"
for _ in $(seq 50); do [ -f "$work/Test.pdf" ] && break; sleep 0.1; done
shoot "$main" after-print.png
pdftoppm -png -r 70 -f 1 -l 1 -singlefile "$work/Test.pdf" "$root/docs/report-page1"
echo "docs/report-page1.png"

# Another start of a program ($1) in the environment given after it, up to its print setup dialog
# (named $2); the first two pages are shot as dialog-common-$3.png and dialog-page-setup-$3.png.
dialog_of() {
  local program=$1 title=$2 suffix=$3
  shift 3
  kill "$demo"
  wait "$demo" 2>/dev/null || true
  (cd "$work" && exec env -u LC_ALL -u LC_MESSAGES -u LANGUAGE "$@" "$program") >/dev/null 2>&1 &
  demo=$!
  main=$(window_named Form1)
  [ "$suffix" = dark ] && shoot "$main" main-window-dark.png
  eval "$(xdotool getwindowgeometry --shell "$main")"
  xdotool mousemove $((X + 189)) $((Y + 212)) click 1  # "Print Grid"
  dialog=$(window_named "$title")
  shoot "$dialog" "dialog-common-$suffix.png"
  xdotool key --window "$dialog" ctrl+Tab
  shoot "$dialog" "dialog-page-setup-$suffix.png"
}

# The dialog in German and in Russian, whose texts are the longest of the translations, and in
# a dark colour scheme.
dialog_of "$root/build/app/qorprint-demo" "Druckeinrichtung" de LANG=de_DE.UTF-8
dialog_of "$root/build/app/qorprint-demo" "Параметры печати" ru LANG=ru_RU.UTF-8
dialog_of "$root/build/app/dark_scheme_demo" "Print setup" dark LANG=C.UTF-8
