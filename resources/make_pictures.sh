#!/usr/bin/env bash
# Regenerates every picture in this folder from quenlay.svg, box-warning.svg
# and box-critical.svg:
#   quenlay.ico, icons/hicolor/<N>x<N>/apps/quenlay.png, background.jpg,
#   banner.jpg and banner@2x.jpg (for a 200 % screen), wizard.bmp and
#   wizard@2x.bmp (the installer's side picture),
#   boxes/box-warning-<N>.png and boxes/box-critical-<N>.png (N = 32 48 64 96)
#
# Usage: bash resources/make_pictures.sh ["Maker name"]
# Needs: rsvg-convert (librsvg2-bin), convert (imagemagick), fonts-wqy-zenhei.
# Metadata and timestamps are stripped, so a rerun with the same tools gives
# the same bytes.
set -euo pipefail

maker=${1:-示例作者}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
svg=$here/quenlay.svg
font=/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc

for tool in rsvg-convert convert; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 1; }
done
[[ -f $font ]] || { echo "missing font: $font (apt-get install fonts-wqy-zenhei)" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

export LC_ALL=C.UTF-8
png_opts=(-strip -define 'png:exclude-chunks=date,time')
jpg_opts=(-strip -sampling-factor 1x1 -quality 92)

# Render the SVG straight at each size (sharper than scaling one big bitmap).
for n in 16 24 32 48 64 72 96 128 256; do
    rsvg-convert -w "$n" -h "$n" "$svg" -o "$tmp/$n.png"
done

# Linux: hicolor theme PNGs, 8-bit RGBA.
for n in 16 24 32 48 64 128 256; do
    dir=$here/icons/hicolor/${n}x$n/apps
    mkdir -p "$dir"
    convert "$tmp/$n.png" "${png_opts[@]}" "PNG32:$dir/quenlay.png"
done

# Windows: one .ico with eight 32-bit images, largest first.
ico_images=()
for n in 128 96 72 64 48 32 24 16; do ico_images+=("$tmp/$n.png"); done
convert "${ico_images[@]}" -strip "$here/quenlay.ico"

# Plain white 8x8 background.
convert -size 8x8 xc:white "${jpg_opts[@]}" "$here/background.jpg"

# Banner 300x66: icon, program name, maker's name.
# label: text expands \ and % escapes and a leading @ reads a file: neutralise them.
text=${maker//\\/\\\\}
text=${text//%/%%}
if [[ $text == @* ]]; then text="\\$text"; fi

convert -background none -font "$font" -fill '#1f3f5f' -pointsize 26 \
    label:Quenlay "$tmp/title.png"
# Long names are shrunk to fit the space right of the icon.
convert -background none -font "$font" -fill '#4f6478' -pointsize 16 \
    label:"$text" -resize '216x>' -gravity west -extent 216x22 "$tmp/maker.png"

convert -size 300x66 gradient:'#fbfdff-#e4edf6' \
    -fill '#4a86c0' -draw 'rectangle 0,0 3,65' \
    -fill '#c8d7e6' -draw 'rectangle 72,37 287,37' \
    "$tmp/48.png" -geometry +13+9 -composite \
    "$tmp/title.png" -geometry +71+3 -composite \
    "$tmp/maker.png" -geometry +72+41 -composite \
    -alpha off "${jpg_opts[@]}" "$here/banner.jpg"

# The same banner drawn at twice the size (600x132), for a 200 % screen: every
# place, size and font size doubled, the icon rendered at 96 pixels.
convert -background none -font "$font" -fill '#1f3f5f' -pointsize 52 \
    label:Quenlay "$tmp/title2.png"
convert -background none -font "$font" -fill '#4f6478' -pointsize 32 \
    label:"$text" -resize '432x>' -gravity west -extent 432x44 "$tmp/maker2.png"
convert -size 600x132 gradient:'#fbfdff-#e4edf6' \
    -fill '#4a86c0' -draw 'rectangle 0,0 7,131' \
    -fill '#c8d7e6' -draw 'rectangle 144,74 575,75' \
    "$tmp/96.png" -geometry +26+18 -composite \
    "$tmp/title2.png" -geometry +142+6 -composite \
    "$tmp/maker2.png" -geometry +144+82 -composite \
    -alpha off "${jpg_opts[@]}" "$here/banner@2x.jpg"

# The side picture of the installer's welcome and finish pages (NSIS's
# wizard bitmap, 164x314) and the same drawn at twice the size (328x628) for a
# 200 % screen: the banner's colours and stripe, the icon, the program's name
# and the maker's name. NSIS takes BMP only: 8-bit BMP3 (256 colours hold the
# picture), uncompressed, without metadata.
wizard() {  # <scale> <file>
    local s=$1 width=$((164 * $1)) height=$((314 * $1))
    rsvg-convert -w $((96 * s)) -h $((96 * s)) "$svg" -o "$tmp/wizard-icon.png"
    convert -background none -font "$font" -fill '#1f3f5f' -pointsize $((26 * s)) \
        label:Quenlay "$tmp/wizard-title.png"
    convert -background none -font "$font" -fill '#4f6478' -pointsize $((15 * s)) \
        label:"$text" -resize "$((136 * s))x>" "$tmp/wizard-maker.png"
    convert -size "${width}x$height" gradient:'#fbfdff-#e4edf6' \
        -fill '#4a86c0' -draw "rectangle 0,0 $((4 * s - 1)),$((height - 1))" \
        -fill '#c8d7e6' -draw "rectangle $((26 * s)),$((190 * s)) $((141 * s)),$((190 * s + s - 1))" \
        -gravity north \
        "$tmp/wizard-icon.png" -geometry +$((2 * s))+$((60 * s)) -composite \
        "$tmp/wizard-title.png" -geometry +$((2 * s))+$((156 * s)) -composite \
        "$tmp/wizard-maker.png" -geometry +$((2 * s))+$((198 * s)) -composite \
        -alpha off -strip -colors 256 -type Palette -compress None "BMP3:$2"
}
wizard 1 "$here/wizard.bmp"
wizard 2 "$here/wizard@2x.bmp"

# The boxes' warning and error icons, 8-bit RGBA, at 100 % (32, 48) and 200 %
# (64, 96): Qt takes the size the box asks for times the screen's ratio.
mkdir -p "$here/boxes"
for kind in warning critical; do
    for n in 32 48 64 96; do
        rsvg-convert -w "$n" -h "$n" "$here/box-$kind.svg" -o "$tmp/box.png"
        convert "$tmp/box.png" "${png_opts[@]}" "PNG32:$here/boxes/box-$kind-$n.png"
    done
done

echo "pictures written to $here"
