#!/usr/bin/env bash
# Makes examples/samples, the files `make demo` runs on, from Debian packages (the results are
# committed, so a fresh clone needs none of this):
#   images/  one file of each image format, all made from one photo of the image library's test
#            data (golang-golang-x-image-dev) with netpbm, cjpeg, icotool and gifsicle, and an X
#            bitmap of xbitmaps
#   texts/   translated prose of coreutils' message catalogues, written with iconv in six
#            charsets, each declared the way pages declare it (or not at all)
#   font/    the 6x13 Latin-1 font of xfonts-base, through pcf2bdf, for the contact sheet
# Usage: scripts/make-samples.sh [<samples folder>]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/../examples/samples}
python=/usr/bin/python3
photo=/usr/share/gocode/src/golang.org/x/image/testdata/blue-purple-pink.png
xlogo=/usr/include/X11/bitmaps/xlogo64
for need in "$photo" "$xlogo" /usr/share/locale/ja/LC_MESSAGES/coreutils.mo; do
    [ -e "$need" ] || { echo "make-samples: $need is missing (run scripts/install-deps)" >&2; exit 1; }
done
for tool in iconv pcf2bdf gzip pngtopam pnmtopng pgmramp pnmquant ppmtobmp pnmscale pamtogif \
    pamflip cjpeg icotool gifsicle; do
    command -v "$tool" >/dev/null || { echo "make-samples: $tool is missing" >&2; exit 1; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# --- images ----------------------------------------------------------------------------------
images="$out/images"
rm -rf "$images"
mkdir -p "$images"
pngtopam "$photo" >"$tmp/photo.ppm"
cp "$photo" "$images/photo-opaque.png"
# Opaque on the right, fading to nothing on the left.
pgmramp -lr 150 100 >"$tmp/alpha.pgm"
pnmtopng -interlace -alpha="$tmp/alpha.pgm" "$tmp/photo.ppm" >"$images/photo-alpha-ramp.png" 2>/dev/null
cjpeg -quality 85 -progressive "$tmp/photo.ppm" >"$images/photo-progressive.jpg"
pnmquant 256 "$tmp/photo.ppm" >"$tmp/photo256.ppm" 2>/dev/null
ppmtobmp -bpp 8 "$tmp/photo256.ppm" >"$images/photo-palette.bmp" 2>/dev/null
for side in 16 32 48; do
    pnmscale -xysize "$side" "$side" "$tmp/photo.ppm" 2>/dev/null | pnmtopng >"$tmp/icon$side.png"
done
icotool -c -o "$images/photo-16-32-48.ico" "$tmp/icon16.png" "$tmp/icon32.png" "$tmp/icon48.png"
# Four frames that differ everywhere: the photo as it is, mirrored, upside down, turned round.
frames=()
for flip in null leftright topbottom rotate180; do
    if [ "$flip" = null ]; then cp "$tmp/photo256.ppm" "$tmp/$flip.ppm"
    else pamflip "-$flip" "$tmp/photo256.ppm" >"$tmp/$flip.ppm"; fi
    pamtogif "$tmp/$flip.ppm" >"$tmp/$flip.gif" 2>/dev/null
    frames+=("$tmp/$flip.gif")
done
gifsicle -O2 --loopcount=forever --delay=15 "${frames[@]}" >"$images/animation.gif"
cp "$xlogo" "$images/xlogo64.xbm"

# --- texts -----------------------------------------------------------------------------------
texts="$out/texts"
rm -rf "$texts"
mkdir -p "$texts"

# prose <language> <charset>: up to 30 translated help paragraphs of coreutils that the charset
# can hold, in UTF-8, one per line.
prose() {
    "$python" - "$1" "$2" <<'EOF'
import gettext, subprocess, sys
language, charset = sys.argv[1], sys.argv[2]
with open(f"/usr/share/locale/{language}/LC_MESSAGES/coreutils.mo", "rb") as catalogue:
    messages = gettext.GNUTranslations(catalogue)._catalog
taken = 0
for source in sorted(k for k in messages if isinstance(k, str) and k.endswith(".\n")):
    text = messages[source].strip()
    if len(text) < 40 or "\n" in text or text.isascii() or "%" in text:
        continue
    fits = subprocess.run(["iconv", "-f", "UTF-8", "-t", charset], input=text.encode(),
                          capture_output=True).returncode == 0
    if fits:
        print(text)
        taken += 1
        if taken == 30:
            break
EOF
}

# The page, style sheet and document shapes each charset arrives in.
prose ja SHIFT_JIS >"$tmp/ja"
prose ko EUC-KR >"$tmp/ko"
prose ru WINDOWS-1251 >"$tmp/ru"
prose cs ISO-8859-2 >"$tmp/cs"
prose de UTF-16 >"$tmp/de"
prose uk UTF-8 >"$tmp/uk"

# Shift_JIS with no declaration at all: the detector has to find it.
iconv -f UTF-8 -t SHIFT_JIS "$tmp/ja" >"$texts/ja-shift_jis.txt"

{
    printf '<?xml version="1.0" encoding="EUC-KR"?>\n<messages lang="ko">\n'
    sed 's|.*|  <message>&</message>|' "$tmp/ko"
    printf '</messages>\n'
} | iconv -f UTF-8 -t EUC-KR >"$texts/ko-euc-kr.xml"

{
    printf '<html><head>\n<meta http-equiv="Content-Type" content="text/html; charset=windows-1251">\n'
    printf '<title>coreutils</title></head>\n<body>\n'
    sed 's|.*|<p>&</p>|' "$tmp/ru"
    printf '</body></html>\n'
} | iconv -f UTF-8 -t WINDOWS-1251 >"$texts/ru-windows-1251.html"

{
    printf '@charset "ISO-8859-2";\n'
    awk '{ gsub(/"/, "\\\""); printf "p.m%d::before { content: \"%s\"; }\n", NR, $0 }' "$tmp/cs"
} | iconv -f UTF-8 -t ISO-8859-2 >"$texts/cs-iso-8859-2.css"

# iconv's UTF-16 writes the byte-order mark.
iconv -f UTF-8 -t UTF-16 "$tmp/de" >"$texts/de-utf-16.txt"

{
    printf '<!DOCTYPE html>\n<html><head><meta charset="utf-8"><title>coreutils</title></head>\n<body>\n'
    sed 's|.*|<p>&</p>|' "$tmp/uk"
    printf '</body></html>\n'
} >"$texts/uk-utf-8.html"

# --- font ------------------------------------------------------------------------------------
mkdir -p "$out/font"
gzip -dc /usr/share/fonts/X11/misc/6x13-ISO8859-1.pcf.gz >"$tmp/font.pcf"
pcf2bdf -o "$out/font/6x13-ISO8859-1.bdf" "$tmp/font.pcf"
echo "make-samples: samples written to $out"
