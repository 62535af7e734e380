#!/usr/bin/env bash
# Draws the download centre's two list pictures, 1.png (repack list) and
# 2.png (retexture list), into RUN_DIR: an installation brings them beside
# the launcher, so the demo and the smoke test put them there themselves.
set -euo pipefail
[ $# = 1 ] || { echo "usage: draw_tab_pictures.sh RUN_DIR" >&2; exit 2; }
font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
draw() {  # NAME COLOUR TEXT
  convert -size 170x50 "xc:$2" -font "$font" -fill white -pointsize 24 -gravity center -annotate +0+0 "$3" "$run/$1"
}
run=$1
draw 1.png "#2f6db5" "整合包"
draw 2.png "#3f8f4a" "材质包"
