#!/usr/bin/env bash
# Hebrew and Arabic report lines in graphics mode: our PDF writer beside Qt's PDF engine, which
# printed such jobs before; 10,000 lines by default, the median of three runs each.
. "$(dirname "$0")/common.sh"
build_target RightToLeftBench
bench=$PWD/build/bench/RightToLeftBench
lines=${1:-10000}
cd "$work"
export CUPS_SERVER=/nonexistent  # no printer: Print to PDF
for script in hebrew arabic; do
  echo "== $lines $script lines"
  read -r qs qm < <(median "$bench" qt "$script" "$lines")
  row "through Qt's PDF engine" "$lines" "$qs" "$qm"
  read -r ws wm < <(median "$bench" writer "$script" "$lines")
  row "our PDF writer" "$lines" "$ws" "$wm"
  ratio "our writer / Qt's engine" "$ws" "$qs" "time"
done
