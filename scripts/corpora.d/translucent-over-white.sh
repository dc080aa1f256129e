#!/usr/bin/env bash
# The image drawing tests' oracle for source-over: the translucent images of the PNG suite
# composed over opaque white by Pillow's alpha_composite.
#   <corpora>/over-white/X.source.png   suite/X.png saved again without its gAMA chunk (the
#                                       decoder applies gamma, alpha_composite does not)
#   <corpora>/over-white/X.png          that image over white, RGB
# Runs after pngsuite.sh (name order). Idempotent: a finished set is marked with a stamp file.
set -euo pipefail
suite="$1/pngsuite/suite"
out="$1/over-white"
stamp="$out/.complete"
[ -f "$stamp" ] && exit 0
python=/usr/bin/python3
if [ ! -f "$suite/basn6a08.png" ]; then
    echo "over-white: the PNG suite corpus is missing; source-over oracle not made" >&2
    exit 0
fi
if ! "$python" -c 'import PIL' 2>/dev/null; then
    echo "over-white: Pillow is missing (python3-pil); source-over oracle not made" >&2
    exit 0
fi
mkdir -p "$out"
"$python" - "$suite" "$out" <<'PY'
import sys
from PIL import Image
suite, out = sys.argv[1], sys.argv[2]
for name in ("basn6a08", "basn4a08"):
    image = Image.open(f"{suite}/{name}.png").convert("RGBA")
    image.save(f"{out}/{name}.source.png")
    white = Image.new("RGBA", image.size, (255, 255, 255, 255))
    Image.alpha_composite(white, image).convert("RGB").save(f"{out}/{name}.png")
PY
touch "$stamp"
