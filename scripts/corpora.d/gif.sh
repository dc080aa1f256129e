#!/usr/bin/env bash
# GIF test images for the GIF decoder tests and benchmark:
#   <corpora>/gif/go/*.gif          the Go source package's GIF testdata: stills with 256-, 32- and
#                                   128-colour maps, grey, interlaced
#   <corpora>/gif/generated/*.gif   animations made from them with gifsicle: loop counts, delays,
#                                   every disposal method, interlaced frames, local colour maps,
#                                   transparency, frames the optimiser cut to what changed
#   <name>.pillow beside the files Pillow composes the way the decoder does:
#                                   "W H N\n", then N frames of W x H RGBA bytes
#   <corpora>/gif/bench/*.gif       a large animation for the benchmark
# Idempotent: a finished set is marked with a stamp file and not made again.
set -euo pipefail
out="$1/gif"
stamp="$out/.complete"
[ -f "$stamp" ] && exit 0

source "$(dirname "$0")/../corpora-lib.sh"
for tool in apt-get dpkg-deb gifsicle; do
    if ! command -v "$tool" >/dev/null; then
        echo "gif: $tool is missing (run scripts/install-deps); GIF corpus not made" >&2
        exit 0
    fi
done
# Debian's Pillow belongs to Debian's python3, which another python3 on the path may hide.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
if ! "$python" -c 'import PIL' 2>/dev/null; then
    echo "gif: Pillow is missing (run scripts/install-deps); GIF corpus not made" >&2
    exit 0
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if ! src=$(go_image_source "$1" "$tmp/x"); then
    echo "gif: GIF corpus not made" >&2
    exit 0
fi

new="$tmp/gif"
mkdir -p "$new/go" "$new/generated" "$new/bench"
cp "$src"/testdata/*.gif "$new/go/"

# Frames: the 150 x 103 photo whole, and pieces of its 32-colour and grey versions placed
# inside the screen, each with a map of its own.
v="$src/testdata/video-001.gif"
v5="$src/testdata/video-001.5bpp.gif"
grey="$src/testdata/video-005.gray.gif"
w="$tmp/work"
mkdir -p "$w"
piece() { # piece <out> <source> <crop> <position> [options...]
    local name=$1 from=$2 crop=$3 position=$4
    shift 4
    gifsicle --crop "$crop" "$@" "$from" | gifsicle --position "$position" >"$w/$name"
}
piece a.gif "$v5" 30,20+60x40 30,20 --flip-horizontal
piece b.gif "$grey" 80,50+50x40 90,55
piece c.gif "$v5" 0,0+40x103 110,0 --flip-vertical
gifsicle --flip-horizontal "$v" >"$w/flipped.gif"
# The same pieces with colour 0 of their map transparent.
for p in a b c; do
    gifsicle --transparent 0 "$w/$p.gif" >"$w/$p-t.gif"
done
gifsicle --transparent 0 "$v" >"$w/whole-t.gif"

gen="$new/generated"
gifsicle -w --loopcount=forever --delay=5 --disposal=asis \
    "$v" "$w/a.gif" "$w/b.gif" "$w/c.gif" >"$gen/keep.gif"
gifsicle -w --loopcount=3 --disposal=background \
    -d0 "$w/whole-t.gif" -d7 "$w/a-t.gif" -d12 "$w/b-t.gif" -d3 "$w/c-t.gif" >"$gen/background.gif"
gifsicle -w --loopcount=3 --disposal=background \
    "$v" "$w/a.gif" "$w/b.gif" >"$gen/background-opaque.gif"
gifsicle -w --loopcount=1 --delay=20 --interlace --disposal=previous \
    "$v" "$w/a-t.gif" "$w/b.gif" "$w/c-t.gif" >"$gen/previous-interlaced.gif"
gifsicle -w --loopcount=1 --delay=20 --interlace --disposal=asis "$v" --disposal=previous \
    "$w/a-t.gif" "$w/b.gif" "$w/c-t.gif" >"$gen/previous-after-first.gif"
gifsicle -w --loopcount=forever --delay=4 \
    --disposal=asis "$v" --disposal=background "$w/a-t.gif" --disposal=previous "$w/b-t.gif" \
    --disposal=asis "$w/c.gif" --disposal=background "$w/a.gif" >"$gen/mixed.gif"
gifsicle -w -O3 --loopcount=forever --delay=8 \
    "$v" "$w/flipped.gif" "$v5" "$grey" "$v" >"$gen/optimized.gif"

# Pillow disposes to the background colour where a frame has no transparent colour, and to
# transparency where it has, and does not undo a first frame that asks to be; only the files
# where it agrees with the decoder get its frames.
"$python" - "$new"/go/*.gif "$gen"/keep.gif "$gen"/background.gif \
    "$gen"/previous-after-first.gif "$gen"/optimized.gif <<'EOF'
import sys
from PIL import Image
for path in sys.argv[1:]:
    image = Image.open(path)
    frames = []
    for index in range(image.n_frames):
        image.seek(index)
        frames.append(image.convert("RGBA").tobytes())
    with open(path[: -len(".gif")] + ".pillow", "wb") as out:
        out.write(b"%d %d %d\n" % (image.size[0], image.size[1], len(frames)))
        for frame in frames:
            out.write(frame)
EOF

# The benchmark's animation: 30 frames of 600 x 412, cut to what changes between them.
frames=()
for i in $(seq 0 9); do
    frames+=("$v" "$w/flipped.gif" "$v5")
done
gifsicle -w -O2 --resize 600x412 --loopcount=forever --delay=4 "${frames[@]}" \
    >"$new/bench/large-animation.gif"

mkdir -p "$out"
rm -rf "$out/go" "$out/generated" "$out/bench"
mv "$new"/* "$out/"
touch "$stamp"
