#!/usr/bin/env bash
# The grid over a table of 1,000,000 people (or the count given), on a table file and on a private
# PostgreSQL server (tests/db/pg-server.sh): opening and showing it, the jumps a user makes (to the
# last row and back, by the scroll bar and by the navigator), 300 pages scrolled from the first,
# the records read and the peak memory of the process (the server's own memory not counted).
. "$(dirname "$0")/common.sh"
build_target GridBench TableBench
rows=${1:-1000000}
export QT_QPA_PLATFORM=offscreen

echo "== $rows people in a table file"
build/bench/TableBench create "$rows" "$work" >/dev/null
build/bench/GridBench "$work" 300 2>/dev/null

echo "== $rows people on a PostgreSQL server"
chmod 755 "$work"  # the server runs as another user when this is root
trap 'tests/db/pg-server.sh stop "$work/pg" >/dev/null 2>&1; rm -rf "$work"' EXIT
tests/db/pg-server.sh start "$work/pg" >/dev/null
server=$(cat "$work/pg/conninfo")
build/bench/TableBench create "$rows" --server "$server" >/dev/null
build/bench/GridBench --server "$server" 300 2>/dev/null
