#!/usr/bin/env bash
# PNG test images for the image decoder tests and benchmark:
#   <corpora>/pngsuite/suite/*.png      PNGSuite, from the Go source package's image testdata
#   <corpora>/pngsuite/go/*.png         other valid PNGs of that package (photo, gradients)
#   <corpora>/pngsuite/invalid/*.png    its broken PNGs (bad CRC, bad checksum, truncated ...)
#   <corpora>/pngsuite/generated/*.png  variants made with netpbm's pnmtopng: interlaced,
#                                       palette, tRNS, 16-bit, grey with alpha, gAMA
# The package is unpacked into a temporary folder (nothing is installed). Idempotent: a finished
# set is marked with a stamp file and not made again.
set -euo pipefail
out="$1/pngsuite"
stamp="$out/.complete"
[ -f "$stamp" ] && exit 0

source "$(dirname "$0")/../corpora-lib.sh"
require_tools pngsuite apt-get dpkg-deb pnmtopng pngtopam pnmquant pamdepth pamfunc ppmtopgm \
    pgmramp pamcut || exit 0

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if ! src=$(go_image_source "$1" "$tmp/x"); then
    echo "pngsuite: PNG corpus not made" >&2
    exit 0
fi
[ -d "$src/png/testdata/pngsuite" ] || { echo "pngsuite: no PNGSuite in the Go package" >&2; exit 1; }

new="$tmp/pngsuite"
mkdir -p "$new/suite" "$new/go" "$new/invalid" "$new/generated"
cp "$src"/png/testdata/pngsuite/*.png "$new/suite/"
cp "$src"/png/testdata/invalid-*.png "$new/invalid/"
for f in "$src"/png/testdata/*.png "$src"/testdata/*.png; do
    case "$(basename "$f")" in
    invalid-*) ;;
    *) cp "$f" "$new/go/" ;;
    esac
done

# Variants of one photo (150 x 103) and of one RGBA image, each through pnmtopng.
gen="$new/generated"
work="$tmp/work"
mkdir -p "$work"
pngtopam "$src/testdata/video-001.png" >"$work/photo.ppm"
ppmtopgm "$work/photo.ppm" >"$work/gray.pgm"
pamdepth 65535 "$work/photo.ppm" >"$work/photo16.ppm"
# Scaled by 0.99 so that no sample is a multiple of 257 and pnmtopng keeps 16 bits.
pamdepth 65535 "$work/gray.pgm" | pamfunc -multiplier=0.99 >"$work/gray16.pgm"
pamdepth 3 "$work/gray.pgm" >"$work/gray2.pgm"
pamdepth 15 "$work/gray.pgm" >"$work/gray4.pgm"
pnmquant 200 "$work/photo.ppm" >"$work/palette.ppm" 2>/dev/null
# A left-to-right alpha ramp, 8- and 16-bit.
pgmramp -lr 150 103 >"$work/alpha.pgm"
pamdepth 65535 "$work/alpha.pgm" >"$work/alpha16.pgm"

# The exact colour of the top-left pixel, as pnmtopng's -transparent wants it: hexadecimal
# fractions of full scale, 4 digits for 16-bit images and 2 (scaled from the maxval) otherwise.
corner() {
    pamcut -left 0 -top 0 -width 1 -height 1 "$1" | pnmtoplainpnm | tr -s ' \n' '  ' |
        awk '{ max = $4; r = $5; g = (NF >= 7) ? $6 : $5; b = (NF >= 7) ? $7 : $5
               if (max > 255) printf "=rgb:%04x/%04x/%04x\n", r, g, b
               else printf "=rgb:%02x/%02x/%02x\n", r * 255 / max, g * 255 / max, b * 255 / max }'
}

png() { # png <name> <pnmtopng options...> < input
    local name=$1
    shift
    pnmtopng "$@" >"$gen/$name.png" 2>/dev/null
}

for il in "" "-interlace"; do
    tag=${il:+-interlaced}
    png "rgb8$tag" -force $il <"$work/photo.ppm"
    png "rgb16$tag" -force $il <"$work/photo16.ppm"
    png "rgb8-trns$tag" -force -transparent "$(corner "$work/photo.ppm")" $il <"$work/photo.ppm"
    png "rgb16-trns$tag" -force -transparent "$(corner "$work/photo16.ppm")" $il <"$work/photo16.ppm"
    png "rgba8$tag" -force -alpha="$work/alpha.pgm" $il <"$work/photo.ppm"
    png "rgba16$tag" -force -alpha="$work/alpha16.pgm" $il <"$work/photo16.ppm"
    png "palette$tag" $il <"$work/palette.ppm"
    png "palette-trns$tag" -transparent "$(corner "$work/palette.ppm")" $il <"$work/palette.ppm"
    png "gray8$tag" $il <"$work/gray.pgm"
    png "gray16$tag" $il <"$work/gray16.pgm"
    png "gray2$tag" $il <"$work/gray2.pgm"
    png "gray4-trns$tag" -transparent "$(corner "$work/gray4.pgm")" $il <"$work/gray4.pgm"
    png "gray8-alpha$tag" -alpha="$work/alpha.pgm" $il <"$work/gray.pgm"
    png "gray16-alpha$tag" -alpha="$work/alpha16.pgm" $il <"$work/gray16.pgm"
    # A linear-light file gamma, so the decoder's gamma correction has work to do.
    png "rgb8-gamma1$tag" -force -gamma 1.0 $il <"$work/photo.ppm"
    png "rgba16-gamma1$tag" -force -gamma 1.0 -alpha="$work/alpha16.pgm" $il <"$work/photo16.ppm"
done

mkdir -p "$out"
rm -rf "$out/suite" "$out/go" "$out/invalid" "$out/generated"
mv "$new"/* "$out/"
touch "$stamp"
