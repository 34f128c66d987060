#!/usr/bin/env bash
# Graphics mode into a PDF beside the same job through Qt's PDF engine (the earlier way), a bare
# QPainter loop drawing the same lines and cups-filters' texttopdf drawing the same 128 glyphs a
# line, 53 lines a page; 1,000,000 lines of 128 characters by default, one run each.
. "$(dirname "$0")/common.sh"
dpkg-query -W cups-filters >/dev/null 2>&1 || apt-get install -y -qq cups-filters >/dev/null
build_target GraphicsBench
bench=$PWD/build/bench/GraphicsBench
lines=${1:-1000000}
make_lines "$lines" >"$work/in.txt"
cd "$work"
export CUPS_SERVER=/nonexistent  # no printer: Print to PDF
echo "== $lines lines of 128 characters"
/usr/bin/time -f '%M' -o t "$bench" bare "$lines" | tee o1; echo "  peak $(awk '{ printf "%.1f MB", $1 / 1024 }' t)"
/usr/bin/time -f '%M' -o t "$bench" qpainter "$lines" | tee o3; echo "  peak $(awk '{ printf "%.1f MB", $1 / 1024 }' t)"
/usr/bin/time -f '%M' -o t "$bench" engine "$lines" | tee o2; echo "  peak $(awk '{ printf "%.1f MB", $1 / 1024 }' t)"
# A CJK font (fonts-wqy-zenhei, 10 MB) is what Qt falls back to for bytes such as 0x7F: it is
# loaded and embedded only when a page shows one of its glyphs, so the peak stays as without it.
if fc-list | grep -q /wqy/; then
  printf '%s\n' '<?xml version="1.0"?>' '<fontconfig>' \
    '<include ignore_missing="yes">/etc/fonts/fonts.conf</include>' \
    '<selectfont><rejectfont><glob>/usr/share/fonts/truetype/wqy/*</glob></rejectfont></selectfont>' \
    '</fontconfig>' >"$work/no-wqy.conf"
  FONTCONFIG_FILE="$work/no-wqy.conf" /usr/bin/time -f '%M' -o t "$bench" engine "$lines" >/dev/null
  echo "  peak without fonts-wqy-zenhei $(awk '{ printf "%.1f MB", $1 / 1024 }' t)"
fi
read -r s m < <(median sh -c "/usr/lib/cups/filter/texttopdf 1 bench bench 1 'wrap=false cpi=17 lpi=5.31' in.txt > texttopdf.pdf")
row "cups-filters texttopdf" "$lines" "$s" "$m"
bare=$(awk '{ for (i = 2; i <= NF; i++) if ($i == "s") print $(i - 1) }' o1)
engine=$(awk '{ for (i = 2; i <= NF; i++) if ($i == "s") print $(i - 1) }' o2)
qpainter=$(awk '{ for (i = 2; i <= NF; i++) if ($i == "s") print $(i - 1) }' o3)
ratio "graphics mode / bare QPainter loop" "$engine" "$bare" "the earlier floor"
ratio "graphics mode / through Qt's PDF engine" "$engine" "$qpainter" "goal: at most 0.2x"
ratio "graphics mode / texttopdf" "$engine" "$s" "goal: at most 1.0x"
