#!/usr/bin/env bash
# Makes two damaged copies of a 300-row people table, in the folder given:
# - DamagedPeople.DB: 18 bytes of 0xA1 over the start of a leaf page's cell area. SQLite then
#   reads one cell's row id as 0 without reporting an error, which once sent the table's batch
#   reader back to the first row for ever.
# - ShortPeople.DB: one byte of a leaf page changed (0x25 to 0xB1 at 18041); count(*) still
#   answers 300 but reading the rows in order yields 298, again without an error.
#   make-damaged-people.sh FOLDER
set -euo pipefail
folder=${1:?usage: make-damaged-people.sh FOLDER}
clean=$(mktemp)
trap 'rm -f "$clean"' EXIT
rm -f "$clean"
sqlite3 "$clean" 'CREATE TABLE "People" ("Id" INTEGER, "Name" VARCHAR(40), "Prof" SMALLINT,
  "Continent" SMALLINT, "Country" SMALLINT, "Pasport" VARCHAR(40));
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)
INSERT INTO People SELECT i, '"'Person number '"' || i, i % 90, i % 6, i % 200,
  '"'AB'"' || (1000000 + i) FROM n'
cp "$clean" "$folder/DamagedPeople.DB"
printf '\xa1%.0s' $(seq 18) | dd of="$folder/DamagedPeople.DB" bs=1 seek=20496 conv=notrunc status=none
cp "$clean" "$folder/ShortPeople.DB"
printf '\xb1' | dd of="$folder/ShortPeople.DB" bs=1 seek=18041 conv=notrunc status=none
