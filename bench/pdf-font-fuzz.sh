#!/usr/bin/env bash
# Random graphics jobs into PDF files, one family of the machine after another (every family
# fc-list knows: TrueType, OpenType/CFF and Type 1), each in a random style, size and ANSI code
# page: every file must pass `qpdf --check` without a warning, and pdftotext must give back the
# printed lines. Usage: bench/pdf-font-fuzz.sh [JOBS (default 300)] [SEED (default 1)] [qpainter]
# ("qpainter": the same jobs through Qt's PDF engine, to compare).
. "$(dirname "$0")/common.sh"
jobs=${1:-300}
seed=${2:-1}
mode=${3:-}
root=$PWD
build_target PdfFontFuzz
fc-list --format '%{family}\n' | tr ',' '\n' | sort -u >"$work/families"
echo "families: $(wc -l <"$work/families"), jobs: $jobs, seed: $seed"
mkdir "$work/out"
(cd "$work/out" && CUPS_SERVER=/nonexistent/cups.sock QT_QPA_PLATFORM=offscreen \
  "$root/build/bench/PdfFontFuzz" "$seed" "$jobs" $mode <"$work/families" 2>"$work/stderr")
python3 - "$work/out" "$jobs" "$mode" <<'PY'
import collections, os, subprocess, sys, unicodedata
out, jobs, mode = sys.argv[1], int(sys.argv[2]), sys.argv[3]
def norm(text):
    # Readers may give presentation forms (Arabic) or compose differently, and mark runs of
    # right-to-left text with embedding controls; spacing is theirs.
    text = "".join(c for c in text if c not in "\u200e\u200f\u202a\u202b\u202c\u202d\u202e")
    return " ".join(unicodedata.normalize("NFKC", text).split())
per = collections.defaultdict(collections.Counter)
for n in range(jobs):
    base = f"{out}/job{n}"
    if os.path.exists(base + ".skipped"):
        per["skipped"]["no letter of the code page in the font"] += 1
        continue
    info = open(base + ".info").read().strip()
    qt = mode == "qpainter" or info.endswith(("cp 1255", "cp 1256"))
    counts = per["Qt's engine" if qt else "own writer"]
    try:
        print(f"job{n} FAILED ({info}): {open(base + '.error').read().strip()}")
        counts["job failed"] += 1
        continue
    except FileNotFoundError:
        pass
    check = subprocess.run(["qpdf", "--check", base + ".pdf"], capture_output=True, text=True)
    if check.returncode != 0 or "WARNING" in check.stdout + check.stderr:
        print(f"job{n} qpdf ({info}): {(check.stdout + check.stderr).strip()[-300:]}")
        counts["qpdf not clean"] += 1
    else:
        counts["qpdf clean"] += 1
    want = open(base + ".txt", encoding="utf-8").read()
    def text(*options):  # the title line left out
        got = subprocess.run(["pdftotext", *options, base + ".pdf", "-"], capture_output=True,
                             text=True).stdout
        got = norm(got)
        return got[len(f"job{n}"):] if got.startswith(f"job{n}") else got
    # As the reader lays the page out, or in the order drawn (-raw): either gives the lines back.
    got = text()
    if norm(got) != norm(want):
        got = text("-raw")
    if norm(got) == norm(want):
        counts["text equal"] += 1
    else:
        kind = "text differs only in spacing" if norm(got).replace(" ", "") == norm(want).replace(" ", "") else "text differs"
        counts[kind] += 1
        print(f"job{n} {kind} ({info}):\n  want {norm(want)!r}\n  got  {norm(got)!r}")
for writer, counts in sorted(per.items()):
    print(f"{writer}: " + ", ".join(f"{k}: {v}" for k, v in sorted(counts.items())))
total = sum(per.values(), collections.Counter())
done = jobs - total["no letter of the code page in the font"]
sys.exit(0 if total["text equal"] == done and total["qpdf clean"] == done else 1)
PY
