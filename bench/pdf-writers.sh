#!/usr/bin/env bash
# The ways to put pages of clipped text lines into a PDF, side by side in one run, the same job
# for each (bench/PdfJob.h): lines of 128 characters in Liberation Mono, embedded, clipped at a
# right margin, 53 lines a page. The slow writers draw SLOW lines (default 100,000), the fast
# ones that and FAST lines (default 1,000,000); cups-filters' texttopdf draws FAST lines as the
# mark. For each: time (median of three), peak memory, output size, whether the font is a subset
# (pdffonts), which of the code pages 1252/1251/1250 come out as text (pdftotext) and
# `qpdf --check`.
#   bench/pdf-writers.sh [SLOW [FAST]]
. "$(dirname "$0")/common.sh"
# Only this script needs them, so they are installed here rather than for every build.
for p in libhpdf-dev libpodofo-dev libcairo2-dev fonts-liberation qpdf poppler-utils cups-filters; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
    apt-get install -y -qq --no-install-recommends "$p" >/dev/null
done
writers=(PdfOwnWriter PdfHaru PdfPodofo PdfCairo PdfGlyphRun)
# PoDoFo slows down as the document grows (3 s for 100,000 lines, over 600 s for 1,000,000), so
# it stays with the slow ones.
fast=(PdfOwnWriter PdfHaru)
build_target "${writers[@]}"
slow_lines=${1:-100000}
fast_lines=${2:-1000000}
root=$PWD
bench=$root/build/bench
cd "$work"
make_lines "$fast_lines" >in.txt

# What the file shows: size, subset, code pages, qpdf.
checks() {  # program pdf
  local size subset pages="" qpdf
  size=$(stat -c %s "$2" | awk '{ printf "%.0f KB", $1 / 1024 }')
  subset=$(pdffonts "$2" 2>/dev/null | awk 'NR > 2 { print $(NF - 3) }' | sort -u | paste -sd/ -)
  if [ -n "$1" ]; then
    "$bench/$1" codepages cp.pdf >/dev/null 2>&1 || true
    local text
    text=$(pdftotext cp.pdf - 2>/dev/null || true)
    for cp in 1252 1251 1250; do
      line=$(sed -n "s/^.*\"CP$cp\", \"\(.*\)\"}.*$/\1/p" "$root/bench/PdfJob.h")
      grep -qxF "$line" <<<"$text" && pages="$pages $cp" || pages="$pages -"
    done
  else
    pages=" (not run)"
  fi
  qpdf --check "$2" >/dev/null 2>&1 && qpdf=clean || qpdf="FAILS"
  printf '    size %s, subset font: %s, code pages:%s, qpdf --check: %s\n' "$size" "${subset:-none}" "$pages" "$qpdf"
}

run() {  # program lines
  read -r s m < <(median "$bench/$1" lines "$2" "$1.pdf")
  row "$1" "$2" "$s" "$m"
}

echo "== $slow_lines lines"
for w in "${writers[@]}"; do
  run "$w" "$slow_lines"
  checks "$w" "$w.pdf"
done
echo "== $fast_lines lines"
for w in "${fast[@]}"; do
  run "$w" "$fast_lines"
  checks "" "$w.pdf"
done
read -r s m < <(median sh -c "/usr/lib/cups/filter/texttopdf 1 bench bench 1 'wrap=false cpi=17 lpi=5.31' in.txt > texttopdf.pdf")
row "cups-filters texttopdf" "$fast_lines" "$s" "$m"
checks "" texttopdf.pdf
