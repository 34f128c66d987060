#!/usr/bin/env bash
# A table of 1,000,000 people (or the count given): creating it, opening it, walking it from
# first to last reading every field's DisplayText, beside the sqlite3 command selecting the same
# rows into a file. Targets: open under 50 ms, the walk no slower than sqlite3, under 50 MB.
# Then a table of 300 rows of 10 MB texts (or the count given second), opened and walked the
# same way: under 300 MB.
# Then the same people on a private PostgreSQL server (tests/db/pg-server.sh): creating, opening
# and walking them, beside psql selecting the same rows into /dev/null.
. "$(dirname "$0")/common.sh"
dpkg-query -W sqlite3 >/dev/null 2>&1 || apt-get install -y -qq sqlite3 >/dev/null
build_target TableBench
bench=build/bench/TableBench
rows=${1:-1000000}

echo "== $rows people"
"$bench" create "$rows" "$work"
for _ in 1 2 3; do /usr/bin/time -f '%M' -o "$work/t" "$bench" walk "$work" >"$work/o$_"; cat "$work/t" >>"$work/peaks"; done
sort -t: -k2 -n "$work/o1" "$work/o2" "$work/o3" | grep '^open' | sort -k2 -n | sed -n 2p
grep -h walk "$work"/o? | sort -k5 -n | sed -n 2p
echo "peak memory of the walk: $(sort -n "$work/peaks" | sed -n 2p | awk '{ printf "%.1f MB", $1 / 1024 }')"
read -r s m < <(median sh -c "sqlite3 '$work/People.DB' 'SELECT * FROM People' > '$work/sqlite3.out'")
row "sqlite3 SELECT * to a file" "$rows" "$s" "$m"

echo "== $rows people on a PostgreSQL server"
chmod 755 "$work"  # the server runs as another user when this is root
trap 'tests/db/pg-server.sh stop "$work/pg" >/dev/null 2>&1; rm -rf "$work"' EXIT
tests/db/pg-server.sh start "$work/pg" >/dev/null
server=$(cat "$work/pg/conninfo")
"$bench" create "$rows" --server "$server"
rm -f "$work/peaks"
for _ in 1 2 3; do /usr/bin/time -f '%M' -o "$work/t" "$bench" walk --server "$server" >"$work/server-walk$_"; cat "$work/t" >>"$work/peaks"; done
grep -h '^open' "$work"/server-walk? | sort -k2 -n | sed -n 2p
grep -h walk "$work"/server-walk? | sort -k5 -n | sed -n 2p
echo "peak memory of the walk: $(sort -n "$work/peaks" | sed -n 2p | awk '{ printf "%.1f MB", $1 / 1024 }')"
read -r s m < <(median sh -c "psql '$server' -c 'SELECT * FROM \"People\"' > /dev/null")
row "psql SELECT * to /dev/null" "$rows" "$s" "$m"
read -r s m < <(median sh -c "psql '$server' -c '\\copy \"People\" to /dev/null'")
row "psql \\copy to /dev/null" "$rows" "$s" "$m"

huge=${2:-300}
echo "== $huge people with names of 10 MB"
mkdir "$work/huge"
sqlite3 "$work/huge/People.DB" "CREATE TABLE People (Id INTEGER, Name TEXT); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $huge) INSERT INTO People SELECT i, hex(zeroblob(5000000)) FROM n"
peak() { awk -F': ' '/Maximum resident/ { printf "%.1f MB", $2 / 1024 }' "$1"; }
/usr/bin/time -v "$bench" walk "$work/huge" >"$work/h" 2>"$work/hv"
grep -h -e '^open' -e '^walk' "$work/h"
echo "peak memory of the walk: $(peak "$work/hv")"
/usr/bin/time -v sh -c "sqlite3 '$work/huge/People.DB' 'SELECT * FROM People' > /dev/null" 2>"$work/sv"
echo "sqlite3 SELECT *: $(awk -F': ' '/Elapsed/ { print $2 }' "$work/sv") elapsed, $(peak "$work/sv")"
