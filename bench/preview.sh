#!/usr/bin/env bash
# The grid report's preview on People.DB of 1,000,000 rows (or the count given), in each mode:
# from "Preview" to the first page drawn (goal: within a second) and to the last page produced,
# with peak memory (goal: flat, pages are kept on disk), beside printing the same report to a file.
. "$(dirname "$0")/common.sh"
build_target PreviewBench ReportBench TableBench
rows=${1:-1000000}
build/bench/TableBench create "$rows" "$work" >/dev/null
export CUPS_SERVER=/nonexistent  # no printer: text mode's spooler and "Print to PDF" stay unused
line() { awk -v n="$1" -v s="$2" -v m="$3" 'BEGIN { printf "%-44s %8.3f s %7.1f MB peak\n", n, s, m / 1024 }'; }
echo "== $rows rows"
for mode in text file graphics; do
  read -r s m < <(median build/bench/PreviewBench "$work" "$mode")
  line "preview, first page drawn, $mode mode" "$s" "$m"
done
for mode in text file graphics; do
  read -r s m < <(median build/bench/PreviewBench "$work" "$mode" whole)
  line "preview, last page produced, $mode mode" "$s" "$m"
done
for mode in text file graphics; do
  read -r s m < <(median build/bench/PreviewBench "$work" "$mode" zoom)
  line "preview, ten pages at 400 %, $mode mode" "$s" "$m"
done
# The same with a CJK font that fontconfig offers as a fallback (its folder in CJK_FONT_DIR, for
# example the files of fonts-wqy-zenhei): Qt and poppler may load it.
if [ -n "${CJK_FONT_DIR:-}" ]; then
  cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><include ignore_missing="yes">/etc/fonts/fonts.conf</include><dir>$CJK_FONT_DIR</dir></fontconfig>
CONF
  for how in "" whole zoom; do
    read -r s m < <(FONTCONFIG_FILE="$work/fonts.conf" median build/bench/PreviewBench "$work" graphics $how)
    line "with a CJK font: graphics mode ${how:-first page}" "$s" "$m"
  done
fi
read -r s m < <(median build/bench/ReportBench report "$work" "$work/report.txt")
line "grid report printed to a file" "$s" "$m"
