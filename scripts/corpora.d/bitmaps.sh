#!/usr/bin/env bash
# BMP, ICO and XBM test images for the decoder tests and benchmark, each with its oracle:
#   <corpora>/bitmaps/bmp/*.bmp   the Go image package's BMP testdata, the bitmaps of nsis-common,
#                                 and variants of one photo made with netpbm (ppmtobmp -bpp 1/4/8/24,
#                                 -os2) and ImageMagick (RLE8, 16-bit 5-5-5 and 5-6-5, 32-bit with
#                                 alpha); each X.bmp has X.bmp.png, Pillow's decode as RGBA
#   <corpora>/bitmaps/ico/*.ico   the icons of nsis-common, and icons and a cursor made with
#                                 icotool (BMP and PNG entries); each X.ico has X.ico.png, the
#                                 entry the decoder picks (largest area, then most bits) as
#                                 icotool -x extracts it
#   <corpora>/bitmaps/xbm/*.xbm   the X bitmaps of xbitmaps and X10 variants made with pbmtoxbm;
#                                 each X.xbm has X.xbm.png, xbmtopbm's pixels as black on
#                                 transparent
# Idempotent: a finished set is marked with a stamp file and not made again.
set -euo pipefail
out="$1/bitmaps"
stamp="$out/.complete"
[ -f "$stamp" ] && exit 0

go_testdata=/usr/share/gocode/src/golang.org/x/image/testdata
nsis=/usr/share/nsis/Contrib/Graphics
xbitmaps=/usr/include/X11/bitmaps
python=/usr/bin/python3
for need in "$go_testdata/video-001.bmp" "$nsis/Icons" "$xbitmaps/xlogo64"; do
    if [ ! -e "$need" ]; then
        echo "bitmaps: $need is missing (run scripts/install-deps); bitmap corpus not made" >&2
        exit 0
    fi
done
for tool in bmptopnm ppmtobmp pnmquant ppmtopgm pgmtopbm pbmtoxbm xbmtopbm pnmscale icotool convert; do
    if ! command -v "$tool" >/dev/null; then
        echo "bitmaps: $tool is missing (run scripts/install-deps); bitmap corpus not made" >&2
        exit 0
    fi
done
if ! "$python" -c 'import PIL' 2>/dev/null; then
    echo "bitmaps: Pillow is missing (python3-pil); bitmap corpus not made" >&2
    exit 0
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
new="$tmp/bitmaps"
mkdir -p "$new/bmp" "$new/ico" "$new/xbm"
work="$tmp/work"
mkdir -p "$work"

# --- BMP -------------------------------------------------------------------------------------
cp "$go_testdata"/*.bmp "$new/bmp/"
for f in "$nsis"/*/*.bmp; do
    cp "$f" "$new/bmp/nsis-$(basename "$(dirname "$f")" | tr 'A-Z' 'a-z')-$(basename "$f")"
done

bmp="$new/bmp"
bmptopnm "$go_testdata/video-001.bmp" >"$work/photo.ppm" 2>/dev/null
pnmquant 256 "$work/photo.ppm" >"$work/photo256.ppm" 2>/dev/null
pnmquant 16 "$work/photo.ppm" >"$work/photo16.ppm" 2>/dev/null
ppmtopgm "$work/photo.ppm" | pgmtopbm -threshold >"$work/photo2.pbm"
ppmtobmp -bpp 24 "$work/photo.ppm" >"$bmp/gen-bpp24.bmp" 2>/dev/null
ppmtobmp -bpp 8 "$work/photo256.ppm" >"$bmp/gen-bpp8.bmp" 2>/dev/null
ppmtobmp -bpp 4 "$work/photo16.ppm" >"$bmp/gen-bpp4.bmp" 2>/dev/null
ppmtobmp -bpp 1 "$work/photo2.pbm" >"$bmp/gen-bpp1.bmp" 2>/dev/null
ppmtobmp -os2 -bpp 24 "$work/photo.ppm" >"$bmp/gen-os2-bpp24.bmp" 2>/dev/null
ppmtobmp -os2 -bpp 8 "$work/photo256.ppm" >"$bmp/gen-os2-bpp8.bmp" 2>/dev/null
ppmtobmp -os2 -bpp 4 "$work/photo16.ppm" >"$bmp/gen-os2-bpp4.bmp" 2>/dev/null
ppmtobmp -os2 -bpp 1 "$work/photo2.pbm" >"$bmp/gen-os2-bpp1.bmp" 2>/dev/null
# ImageMagick for the forms netpbm does not write.
convert "$work/photo256.ppm" -type Palette -compress RLE bmp3:"$bmp/gen-rle8.bmp"
convert "$work/photo.ppm" -define bmp:subtype=RGB555 bmp:"$bmp/gen-rgb555.bmp"
convert "$work/photo.ppm" -define bmp:subtype=RGB565 bmp:"$bmp/gen-rgb565.bmp"
convert "$work/photo.ppm" \( +clone -fx 'i/w' \) -alpha off -compose copy_opacity -composite \
    -define bmp:format=bmp4 bmp:"$bmp/gen-argb32.bmp"

# Pillow's decode as an RGBA PNG beside each file; none where Pillow refuses the file.
"$python" - "$bmp" <<'EOF'
import sys, pathlib
from PIL import Image
for path in sorted(pathlib.Path(sys.argv[1]).glob("*.bmp")):
    try:
        Image.open(path).convert("RGBA").save(str(path) + ".png")
    except Exception as error:
        print(f"bitmaps: Pillow refuses {path.name}: {error}", file=sys.stderr)
EOF

# --- ICO -------------------------------------------------------------------------------------
ico="$new/ico"
cp "$nsis"/Icons/*.ico "$ico/"
pnmscale -xysize 48 48 "$work/photo.ppm" >"$work/icon48.ppm" 2>/dev/null
pnmscale -xysize 16 16 "$work/photo.ppm" >"$work/icon16.ppm" 2>/dev/null
convert "$work/icon48.ppm" \( +clone -fx 'i/w' \) -alpha off -compose copy_opacity -composite \
    "$work/icon48.png"
convert "$work/icon16.ppm" -colors 16 -type Palette PNG8:"$work/icon16.png"
icotool -c -o "$ico/gen-bmp-entries.ico" "$work/icon16.png" "$work/icon48.png"
icotool -c -o "$ico/gen-png-entry.ico" "$work/icon16.png" --raw="$work/icon48.png"
icotool -c --cursor --hotspot-x=3 --hotspot-y=5 -o "$ico/gen-cursor.cur" "$work/icon48.png"

# The entry the decoder picks: the largest area, then the most bits per pixel, the first of
# equals; icotool extracts it as PNG.
for f in "$ico"/*.ico "$ico"/*.cur; do
    index=$(icotool -l "$f" 2>/dev/null | awk '{
        for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
        area = v["--width"] * v["--height"]; bits = v["--bit-depth"]
        if (!best || area > bestArea || (area == bestArea && bits > bestBits)) {
            best = v["--index"]; bestArea = area; bestBits = bits
        }
    } END { print best }')
    icotool -x --index="$index" -o "$f.png" "$f" 2>/dev/null ||
        echo "bitmaps: icotool cannot extract entry $index of $(basename "$f")" >&2
done

# --- XBM -------------------------------------------------------------------------------------
xbm="$new/xbm"
for f in "$xbitmaps"/*; do
    [ -f "$f" ] && cp "$f" "$xbm/$(basename "$f").xbm"
done
pnmscale -xysize 70 50 "$work/photo2.pbm" 2>/dev/null | pgmtopbm -threshold >"$work/small.pbm"
pbmtoxbm "$work/small.pbm" >"$xbm/gen-x11.xbm"
pbmtoxbm -x10 "$work/small.pbm" >"$xbm/gen-x10.xbm"
pbmtoxbm -x10 "$work/photo2.pbm" >"$xbm/gen-x10-photo.xbm"
for f in "$xbm"/*.xbm; do
    xbmtopbm "$f" >"$work/oracle.pbm" 2>/dev/null || { rm -f "$f"; continue; }
    "$python" - "$work/oracle.pbm" "$f.png" <<'EOF'
import sys
from PIL import Image
bits = Image.open(sys.argv[1]).convert("L")
black = Image.new("RGBA", bits.size, (0, 0, 0, 255))
clear = Image.new("RGBA", bits.size, (0, 0, 0, 0))
Image.composite(clear, black, bits).save(sys.argv[2])
EOF
done

mkdir -p "$out"
rm -rf "$out/bmp" "$out/ico" "$out/xbm"
mv "$new"/* "$out/"
touch "$stamp"
