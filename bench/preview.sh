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
read -r s m < <(median build/bench/ReportBench report "$work" "$work/report.txt")
line "grid report printed to a file" "$s" "$m"
