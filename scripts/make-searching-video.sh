#!/usr/bin/env bash
# Writes the curriculum page's searching animation into Assets/: three squares in the
# application's colours gliding over white, two seconds that loop without a seam, no sound.
# Run from the repository root; the output is committed.
set -euo pipefail
dot() {
  echo "drawbox=x='40+mod(t*120+$1,240)':y=80:w=20:h=20:color=$2@1:t=fill"
}
ffmpeg -loglevel error -y -f lavfi -i "color=c=0xffffff:s=320x180:d=2:r=15" \
  -vf "$(dot 0 0x1f4e79),$(dot 80 0x2f6f4e),$(dot 160 0x7a3e8a)" \
  -an -c:v libx264 -preset veryslow -crf 30 -pix_fmt yuv420p -movflags +faststart \
  -map_metadata -1 -fflags +bitexact -flags:v +bitexact Assets/tamsel-searching.mp4
