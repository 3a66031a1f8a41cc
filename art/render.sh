#!/bin/sh
# Re-renders every product picture from the SVG sources in this folder.
# Needs rsvg-convert (librsvg2-bin) and, for .webp output, cwebp or ImageMagick convert.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
kit="$root/norvik_ui/assets/core/icons"
app="$root/norvik_sistem/assets"

mkdir -p "$kit" "$app/core/icons" "$app/keral"

# png SRC OUT WIDTH HEIGHT
png() {
    rsvg-convert -w "$3" -h "$4" -o "$2" "$here/$1"
    echo "rendered $2"
}

# webp SRC OUT WIDTH HEIGHT
webp() {
    tmp=$(mktemp --suffix=.png)
    rsvg-convert -w "$3" -h "$4" -o "$tmp" "$here/$1"
    if command -v cwebp >/dev/null 2>&1; then
        cwebp -quiet -q 90 -alpha_q 100 "$tmp" -o "$2"
    else
        convert "$tmp" -quality 90 -define webp:alpha-quality=100 "$2"
    fi
    rm -f "$tmp"
    echo "rendered $2"
}

# kit
png logo.svg       "$kit/logo.png"       512 512
# the title bar shows the logo 22 px high: copies at that size and twice it (picked on 2x
# screens) spare the first page a large decode, and its scaling: a mipmapped texture
# makes a software OpenGL build its mipmap shaders, some 50 ms of the first frame
png logo.svg       "$kit/logo-22.png"    22 22
png logo.svg       "$kit/logo-22@2x.png" 44 44
png norvik.svg     "$kit/norvik.png"     510 150
# the log-in card shows it 76 px high: copies at that size and twice it (picked on 2x
# screens) spare the first page most of the decoding
png norvik.svg     "$kit/norvik-76.png"     259 76
png norvik.svg     "$kit/norvik-76@2x.png"  518 152
png norvik-4.svg   "$kit/norvik-4.png"   160 160

# application
png norvik-4.svg   "$app/core/icons/norvik-4.png" 160 160
png admin.svg       "$app/keral/admin.png"       512 512
webp arkadaslar.svg "$app/keral/arkadaslar.webp" 512 512
png ayarlar.svg     "$app/keral/ayarlar.png"     512 512
png bildirimler.svg "$app/keral/bildirimler.png" 512 512
png guncelleme.svg  "$app/keral/guncelleme.png"  512 512
png iletisim.svg    "$app/keral/iletisim.png"    512 512
png mesajlar.svg    "$app/keral/mesajlar.png"    512 512
png pdks.svg        "$app/keral/pdks.png"        512 512
png projeler.svg    "$app/keral/projeler.png"    512 512
png stok-liste.svg  "$app/keral/stok-liste.png"  512 512
png stoklar.svg     "$app/keral/stoklar.png"     512 512
png sunucu.svg      "$app/keral/sunucu.png"      512 512

# the application's icon for desktops: the hicolor sizes of the desktop entry, and the
# mark itself as the scalable one
icons="$root/packaging/icons/hicolor"
for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "$icons/${size}x$size/apps"
    png logo.svg "$icons/${size}x$size/apps/com.norvik.keral.png" "$size" "$size"
done
mkdir -p "$icons/scalable/apps"
cp "$here/logo.svg" "$icons/scalable/apps/com.norvik.keral.svg"
echo "copied $icons/scalable/apps/com.norvik.keral.svg"
