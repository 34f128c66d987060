#!/usr/bin/env bash
# Graphics mode into a PDF against cups-filters' texttopdf drawing the same 128 glyphs a line,
# 53 lines a page, in lines of 128 characters:
# - the CPU time (user + system, whole processes) at 100,000 and 1,000,000 lines, as medians of
#   alternating runs (ours, theirs, ours, theirs ...; RUNS, 3 by default, of each);
# - the peak memory (max RSS) at 10,000, 100,000 and 1,000,000 lines, with the CJK font
#   fonts-wqy-zenhei and with it hidden from fontconfig, and for lines that each end in a
#   character the font lacks (drawn from a fallback font);
# - the same job through Qt's PDF engine (the earlier way) and a bare QPainter loop, at
#   100,000 lines, one run each.
. "$(dirname "$0")/common.sh"
dpkg-query -W cups-filters >/dev/null 2>&1 || apt-get install -y -qq cups-filters >/dev/null
build_target GraphicsBench
bench=$PWD/build/bench/GraphicsBench
runs=${RUNS:-3}
cd "$work"
export CUPS_SERVER=/nonexistent  # no printer: Print to PDF

# Seconds of CPU of a command, its output thrown away.
cpu() {
  /usr/bin/time -f '%U %S' -o "$work/t" "$@" >/dev/null 2>&1
  awk '{ print $1 + $2 }' "$work/t"
}
# Peak resident memory of a command in MB.
peak() {
  /usr/bin/time -f '%M' -o "$work/t" "$@" >/dev/null 2>&1
  awk '{ printf "%.1f", $1 / 1024 }' "$work/t"
}
middle() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
texttopdf=(sh -c "exec /usr/lib/cups/filter/texttopdf 1 bench bench 1 'wrap=false cpi=17 lpi=5.31' in.txt >texttopdf.pdf")

echo "== CPU, graphics mode against texttopdf (medians of $runs alternating runs each)"
for lines in 100000 1000000; do
  make_lines "$lines" >in.txt
  ours=() theirs=()
  for ((i = 0; i < runs; ++i)); do
    ours+=("$(cpu "$bench" engine "$lines")")
    theirs+=("$(cpu "${texttopdf[@]}")")
    rm -f ./*.pdf  # else each job's file takes the next free name
  done
  o=$(printf '%s\n' "${ours[@]}" | middle)
  t=$(printf '%s\n' "${theirs[@]}" | middle)
  awk -v l="$lines" -v o="$o" -v t="$t" -v os="${ours[*]}" -v ts="${theirs[*]}" 'BEGIN {
    printf "%8d lines: graphics mode %.2f s, texttopdf %.2f s: %.2fx (goal: at most 0.4x)\n",
      l, o, t, o / (t > 0 ? t : 0.001)
    printf "                runs: ours %s; theirs %s\n", os, ts }'
done
rm -f in.txt texttopdf.pdf

echo "== Peak memory of graphics mode (goal: under 30 MB, the same at any length)"
hidden=
if fc-list : file | grep /wqy/ >/dev/null; then  # grep -q would fail the pipe
  # fontconfig without the CJK font, for the figures "without".
  printf '%s\n' '<?xml version="1.0"?>' '<fontconfig>' \
    '<include ignore_missing="yes">/etc/fonts/fonts.conf</include>' \
    '<selectfont><rejectfont><glob>/usr/share/fonts/truetype/wqy/*</glob></rejectfont></selectfont>' \
    '</fontconfig>' >"$work/no-wqy.conf"
  hidden=$work/no-wqy.conf
else
  echo "(fonts-wqy-zenhei is not installed: both columns are without it)"
fi
printf '%8s %-24s %12s %15s\n' lines job "with wqy" "without wqy"
for lines in 10000 100000 1000000; do
  for job in engine fallback; do
    rm -f ./*.pdf
    with=$(peak "$bench" "$job" "$lines")
    without=$with
    [ -n "$hidden" ] && without=$(FONTCONFIG_FILE=$hidden peak "$bench" "$job" "$lines")
    [ "$job" = engine ] && name="plain lines" || name="a fallback glyph a line"
    printf '%8d %-24s %9s MB %12s MB\n' "$lines" "$name" "$with" "$without"
  done
done
rm -f ./*.pdf

lines=100000
echo "== The earlier ways, $lines lines, one run each (seconds of the drawing loop)"
"$bench" bare "$lines" | tee o1
"$bench" qpainter "$lines" | tee o3
"$bench" engine "$lines" | tee o2
seconds() { awk '{ for (i = 2; i <= NF; i++) if ($i == "s") print $(i - 1) }' "$1"; }
ratio "graphics mode / bare QPainter loop" "$(seconds o2)" "$(seconds o1)" "the earlier floor"
ratio "graphics mode / through Qt's PDF engine" "$(seconds o2)" "$(seconds o3)" "goal: at most 0.2x"
