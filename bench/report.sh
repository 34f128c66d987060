#!/usr/bin/env bash
# The grid report in file mode over People.DB of 100,000 and 1,000,000 rows, beside the engine
# printing the same lines without a dataset (goal: within 2x), with peak memory. Up to 100,000
# rows also in graphics mode into "Print to PDF", beside the engine alone (goal: within 1.3x).
. "$(dirname "$0")/common.sh"
dpkg-query -W sqlite3 >/dev/null 2>&1 || apt-get install -y -qq sqlite3 >/dev/null
build_target ReportBench TableBench
root=$PWD
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(100000 1000000)
for rows in "${counts[@]}"; do
  rm -f "$work/People.DB"
  build/bench/TableBench create "$rows" "$work" >/dev/null
  echo "== $rows rows"
  read -r s m < <(median build/bench/ReportBench report "$work" "$work/report.txt"); report=$s
  row "grid report, file mode" "$rows" "$s" "$m"
  read -r s m < <(median build/bench/ReportBench lines "$rows" "$work/lines.txt"); lines=$s
  row "engine, the same lines, no dataset" "$rows" "$s" "$m"
  ratio "report / engine alone" "$report" "$lines" "goal: within 2x"
  [ "$rows" -le 100000 ] || continue
  # "Print to PDF" writes into the current directory; no CUPS server, so no printer is chosen.
  (
    cd "$work" && export CUPS_SERVER=/nonexistent
    read -r s m < <(median "$root/build/bench/ReportBench" graphics "$work"); report=$s
    row "grid report, graphics mode" "$rows" "$s" "$m"
    ls ./*.pdf >/dev/null  # the report came out
    rm -f ./*.pdf
    read -r s m < <(median "$root/build/bench/ReportBench" graphics-lines "$rows"); lines=$s
    row "engine alone, graphics mode" "$rows" "$s" "$m"
    rm -f ./*.pdf
    ratio "graphics report / engine alone" "$report" "$lines" "goal: within 1.3x"
  )
done
