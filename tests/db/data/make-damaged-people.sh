#!/usr/bin/env bash
# Makes DamagedPeople.DB: a 300-row people table in which 18 bytes of 0xA1 overwrite the start
# of a leaf page's cell area. SQLite then reads one cell's rowid as 0 without reporting an error,
# which once sent the table's batch reader back to the first row for ever.
#   make-damaged-people.sh OUTPUT
set -euo pipefail
out=${1:?usage: make-damaged-people.sh OUTPUT}
rm -f "$out"
sqlite3 "$out" 'CREATE TABLE "People" ("Id" INTEGER, "Name" VARCHAR(40), "Prof" SMALLINT,
  "Continent" SMALLINT, "Country" SMALLINT, "Pasport" VARCHAR(40));
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)
INSERT INTO People SELECT i, '"'Person number '"' || i, i % 90, i % 6, i % 200,
  '"'AB'"' || (1000000 + i) FROM n'
printf '\xa1%.0s' $(seq 18) | dd of="$out" bs=1 seek=20496 conv=notrunc status=none
