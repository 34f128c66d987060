#!/usr/bin/env bash
# Coverage-guided fuzzing of table files for a bounded time (seconds, default 60), from a small
# valid People table; prints libFuzzer's figures and keeps any finding under build-fuzz-clang/.
# The system's SQLite is not instrumented: coverage guides through this layer's code only.
. "$(dirname "$0")/common.sh"
seconds=${1:-60}
# Only this script needs them, so they are installed here rather than for every build.
for p in clang libclang-rt-14-dev sqlite3; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
    apt-get install -y -qq --no-install-recommends "$p" >/dev/null
done
dir=build-fuzz-clang
CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQOR_FUZZ=ON \
  -DQOR_BUILD_TESTS=OFF -DQOR_BUILD_BENCH=ON >/dev/null
cmake --build "$dir" -j"$(nproc)" --target TableFuzz >/dev/null
mkdir -p "$work/corpus" "$dir/findings"
sqlite3 "$work/corpus/people.db" 'CREATE TABLE "People" ("__RowKey" INTEGER PRIMARY KEY
  AUTOINCREMENT, "Id" INTEGER, "Name" VARCHAR(40), "Prof" SMALLINT, "Continent" SMALLINT,
  "Country" SMALLINT, "Pasport" VARCHAR(40));
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)
INSERT INTO People (Id, Name, Prof, Continent, Country, Pasport)
  SELECT i, '"'Person number '"' || i, i % 90, i % 6, i % 200, '"'AB'"' || (1000000 + i) FROM n'
cp tests/db/data/DamagedPeople.DB "$work/corpus/damaged.db"
cp tests/db/data/ShortPeople.DB "$work/corpus/short.db"
ASAN_OPTIONS=detect_leaks=0 "$dir/bench/TableFuzz" -max_total_time="$seconds" -timeout=5 \
  -rss_limit_mb=2048 -max_len=65536 -artifact_prefix="$dir/findings/" -print_final_stats=1 \
  "$work/corpus" 2>&1 | grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb|==[0-9]+==ERROR|ALARM|SUMMARY)' || true
findings=$(find "$dir/findings" -type f | wc -l)
echo "findings: $findings (in $dir/findings)"
[ "$findings" -eq 0 ]
