#!/usr/bin/env bash
# BDF fonts for the bitmap-font tests and benchmark, made from Debian's fonts:
#   <corpora>/bdf/misc/*.bdf     every PCF font of xfonts-base, through pcf2bdf
#   <corpora>/bdf/dejavu/*.bdf   proportional glyphs with negative offsets, through otf2bdf
# Idempotent: a finished set is marked with a stamp file and not made again.
set -euo pipefail
out="$1/bdf"
stamp="$out/.complete"
[ -f "$stamp" ] && exit 0

misc=/usr/share/fonts/X11/misc
dejavu=/usr/share/fonts/truetype/dejavu
for tool in pcf2bdf otf2bdf; do
    if ! command -v "$tool" >/dev/null; then
        echo "bdf-fonts: $tool is missing (run scripts/install-deps); BDF corpus not made" >&2
        exit 0
    fi
done
if ! compgen -G "$misc/*.pcf.gz" >/dev/null || [ ! -d "$dejavu" ]; then
    echo "bdf-fonts: xfonts-base or fonts-dejavu-core is missing; BDF corpus not made" >&2
    exit 0
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/misc" "$tmp/dejavu"
for f in "$misc"/*.pcf.gz; do
    name=$(basename "$f" .pcf.gz)
    gzip -dc "$f" >"$tmp/font.pcf"
    pcf2bdf -o "$tmp/misc/$name.bdf" "$tmp/font.pcf"
done
rm -f "$tmp/font.pcf"
# otf2bdf's exit status is not reliable; a complete font ends with ENDFONT.
for face in DejaVuSans DejaVuSerif-Italic DejaVuSansMono-Bold; do
    for pixels in 11 24; do
        target="$tmp/dejavu/$face-$pixels.bdf"
        otf2bdf -p "$pixels" -r 72 -o "$target" "$dejavu/$face.ttf" || true
        if ! tail -n 1 "$target" | grep -q '^ENDFONT'; then
            echo "bdf-fonts: otf2bdf failed on $face" >&2
            exit 1
        fi
    done
done
mkdir -p "$out"
rm -rf "$out/misc" "$out/dejavu"
mv "$tmp/misc" "$tmp/dejavu" "$out/"
touch "$stamp"
