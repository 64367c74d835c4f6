#!/usr/bin/env bash
# Writes the tutorial page's three animations into Assets/ (a white square moving over the
# application's colours). Run from the repository root; the output is committed.
set -euo pipefail
make() {
  ffmpeg -loglevel error -y -f lavfi -i "color=c=$2:s=320x200:d=2:r=10" \
    -vf "drawbox=$3:w=40:h=40:color=white@0.9:t=fill,split[a][b];[a]palettegen=max_colors=16[p];[b][p]paletteuse" \
    -loop 0 "Assets/tutorial-$1.gif"
}
make 1 0x1f4e79 "x='20+mod(t*120,260)':y=80"
make 2 0x2f6f4e "x=140:y='20+mod(t*80,140)'"
make 3 0x7a3e8a "x='20+mod(t*120,260)':y='20+mod(t*70,140)'"
