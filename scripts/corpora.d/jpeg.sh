#!/usr/bin/env bash
# JPEG test images for the JPEG decoder tests and benchmark:
#   <corpora>/jpeg/go/*.jpeg         the Go source package's JPEG testdata: baseline and
#                                    progressive, 4:1:0 to 4:4:4 subsampling, grey, RGB, CMYK and
#                                    a progressive file cut after a few scans (its EOI kept)
#   <corpora>/jpeg/generated/*.jpg   variants of its photo made with cjpeg and jpegtran: restart
#                                    intervals, arithmetic coding, optimised tables, progressive,
#                                    grey, odd sampling and sizes, separate component scans
#   <name>.ppm beside every file but the CMYK one: djpeg -dct int -rgb, the pixel oracle
# Idempotent: a finished set is marked with a stamp file and not made again.
set -euo pipefail
out="$1/jpeg"
stamp="$out/.complete"
[ -f "$stamp" ] && exit 0

source "$(dirname "$0")/../corpora-lib.sh"
require_tools jpeg apt-get dpkg-deb cjpeg djpeg jpegtran || exit 0

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if ! src=$(go_image_source "$1" "$tmp/x"); then
    echo "jpeg: JPEG corpus not made" >&2
    exit 0
fi

new="$tmp/jpeg"
mkdir -p "$new/go" "$new/generated"
cp "$src"/testdata/*.jpeg "$new/go/"

gen="$new/generated"
photo="$tmp/photo.ppm"
djpeg -rgb "$src/testdata/video-001.jpeg" >"$photo"
cjpeg -quality 90 "$photo" >"$gen/baseline-q90.jpg"
cjpeg -restart 1 "$photo" >"$gen/restart-every-row.jpg"
cjpeg -restart 3B "$photo" >"$gen/restart-every-3-blocks.jpg"
cjpeg -optimize "$photo" >"$gen/optimized.jpg"
cjpeg -arithmetic "$photo" >"$gen/arithmetic.jpg"
cjpeg -arithmetic -progressive "$photo" >"$gen/arithmetic-progressive.jpg"
cjpeg -progressive "$photo" >"$gen/progressive.jpg"
cjpeg -progressive -restart 2 "$photo" >"$gen/progressive-restart.jpg"
cjpeg -grayscale "$photo" >"$gen/grayscale.jpg"
cjpeg -grayscale -progressive "$photo" >"$gen/grayscale-progressive.jpg"
cjpeg -sample 3x1 "$photo" >"$gen/sample-3x1.jpg"
cjpeg -sample 1x4 "$photo" >"$gen/sample-1x4.jpg"
# One sequential scan per component: a multi-scan file that is not progressive.
printf '0;\n1;\n2;\n' >"$tmp/separate.scans"
cjpeg -scans "$tmp/separate.scans" "$photo" >"$gen/sequential-separate-scans.jpg"
jpegtran -progressive "$src/testdata/video-001.jpeg" >"$gen/jpegtran-progressive.jpg"
jpegtran -arithmetic "$src/testdata/video-001.q50.420.jpeg" >"$gen/jpegtran-arithmetic.jpg"
jpegtran -rotate 90 "$src/testdata/video-001.q50.422.jpeg" >"$gen/jpegtran-rotate90.jpg"
# Sizes that end in partial blocks and partial MCUs.
q50="$src/testdata/video-001.q50.420.jpeg"
jpegtran -crop 37x21+3+5 "$q50" >"$gen/crop-37x21.jpg"
jpegtran -crop 37x21+3+5 -progressive "$q50" >"$gen/crop-37x21-progressive.jpg"
jpegtran -crop 37x21+3+5 -arithmetic "$q50" >"$gen/crop-37x21-arithmetic.jpg"
cjpeg "$photo" | jpegtran -crop 1x1+8+8 >"$gen/one-pixel.jpg"

for f in "$new"/go/*.jpeg "$new"/generated/*.jpg; do
    case "$f" in
    *.cmyk.jpeg) continue ;;
    esac
    djpeg -dct int -rgb -outfile "${f%.*}.ppm" "$f"
done

mkdir -p "$out"
rm -rf "$out/go" "$out/generated"
mv "$new"/* "$out/"
touch "$stamp"
