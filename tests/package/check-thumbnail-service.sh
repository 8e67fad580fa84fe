#!/usr/bin/env bash
# check-thumbnail-service.sh ROOT: a real thumbnail service (tumbler, the XFCE one, on a private
# D-Bus session bus with a private home) makes thumbnails of the sample PCX files with the
# thumbnailer and the pcx2png unpacked under ROOT. Each must appear in the thumbnail cache under
# the MD5 of its URI, fit within 128 px and show the pixels netpbm reads, scaled alike. One sample
# has a name full of shell syntax, which must reach pcx2png as it is and run nothing.
# Exit 0 passed, 1 failed, 77 when the service is not installed.
set -uo pipefail
root=$1

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

tumblerd=$(ls /usr/lib/*/tumbler-1/tumblerd 2>/dev/null | head -n1)
missing=()
[ -n "$tumblerd" ] || missing+=(tumbler)
for tool in dbus-run-session dbus-monitor gdbus python3 pcxtoppm pamscale pngtopnm ppmtoppm pnmfile; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIPPED: the thumbnail service test needs ${missing[*]} (scripts/install-deps.sh installs them)"
  exit 77
fi
if [ -e /usr/share/thumbnailers/valdremo.thumbnailer ]; then
  echo "note: an installed valdremo.thumbnailer is also visible to the service"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/pcx"
samples="$root/usr/lib/valdremo/Samples"
hostile="it's \"quoted\" \$(touch pwned) \`touch pwned\` ; touch pwned.pcx"
cp "$samples/sunset-24bit.pcx" "$samples/marbles-256.pcx" "$samples/tiles-16planar.pcx" \
  "$samples/checkers-mono.pcx" "$work/pcx/"
cp "$samples/marbles-256.pcx" "$work/pcx/$hostile"
files=("$work"/pcx/*.pcx)

# The URIs as a file manager sends them, and the cache names the service gives them.
uri_of() { python3 -c 'import pathlib, sys; print(pathlib.Path(sys.argv[1]).as_uri())' "$1"; }
uris=() mimes=()
for f in "${files[@]}"; do
  uris+=("'$(uri_of "$f")'") # percent-encoded: no quote or space left in it
  mimes+=("'image/vnd.zbrush.pcx'")
done
list() { local IFS=,; echo "[$*]"; }

# Inside the private bus: queue the files, then wait for the service to say it finished them.
cat >"$work/queue.sh" <<'EOF'
signals=$1 uris=$2 mimes=$3
dbus-monitor --session "type='signal',interface='org.freedesktop.thumbnails.Thumbnailer1'" >"$signals" 2>&1 &
monitor=$!
for _ in $(seq 50); do grep -q NameAcquired "$signals" && break; sleep 0.1; done
# D-Bus activation starts tumblerd, as a desktop session would.
gdbus call --session --dest org.freedesktop.thumbnails.Thumbnailer1 \
  --object-path /org/freedesktop/thumbnails/Thumbnailer1 \
  --method org.freedesktop.thumbnails.Thumbnailer1.Queue "$uris" "$mimes" normal default "uint32 0" ||
  echo "the service did not take the request"
for _ in $(seq 600); do grep -q 'member=Finished' "$signals" && break; sleep 0.1; done
kill "$monitor"
EOF
start=$(date +%s)
env -u DBUS_SESSION_BUS_ADDRESS HOME="$work/home" XDG_CACHE_HOME="$work/home/.cache" \
  XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
  XDG_DATA_DIRS="$root/usr/share:/usr/share" PATH="$root/usr/bin:$PATH" \
  timeout 90 dbus-run-session -- bash "$work/queue.sh" "$work/signals" "$(list "${uris[@]}")" "$(list "${mimes[@]}")" \
  >"$work/service.log" 2>&1
if ! grep -q 'member=Finished' "$work/signals" 2>/dev/null; then
  cat "$work/service.log" "$work/signals" 2>/dev/null | grep -v 'fd limit'
  fail "the thumbnail service did not finish within $(($(date +%s) - start)) s (it may not have started)"
  exit 1
fi
ok "tumbler finished ${#files[@]} files in $(($(date +%s) - start)) s"
if grep -q 'member=Error' "$work/signals"; then
  grep -A6 'member=Error' "$work/signals" | grep -E 'string' | sed 's/^ */  service error: /'
fi

# Each thumbnail: there, a PNG within 128 px (the longer side 128 when the image is larger), and
# the pixels pamscale gets from netpbm's reading of the file, within a rounding difference.
for f in "${files[@]}"; do
  name=$(basename "$f")
  thumb="$work/home/.cache/thumbnails/normal/$(printf '%s' "$(uri_of "$f")" | md5sum | cut -d' ' -f1).png"
  if [ ! -f "$thumb" ]; then
    fail "no thumbnail of $name"
    continue
  fi
  pcxtoppm "$f" >"$work/full.ppm" 2>/dev/null
  read -r w h < <(pnmfile "$work/full.ppm" | grep -oE '[0-9]+ by [0-9]+' | sed 's/ by / /')
  if ! pngtopnm "$thumb" 2>/dev/null | ppmtoppm >"$work/thumb.ppm" 2>/dev/null; then
    fail "the thumbnail of $name is no valid PNG"
    continue
  fi
  read -r tw th < <(pnmfile "$work/thumb.ppm" | grep -oE '[0-9]+ by [0-9]+' | sed 's/ by / /')
  if [ "$w" -le 128 ] && [ "$h" -le 128 ]; then
    want_long=$((w > h ? w : h))
  else
    want_long=128
  fi
  if [ "$tw" -gt 128 ] || [ "$th" -gt 128 ] || [ $((tw > th ? tw : th)) != "$want_long" ]; then
    fail "the thumbnail of $name ($w x $h) is $tw x $th"
    continue
  fi
  # The box filter averages the area each pixel covers, as pcx2png --size does.
  pamscale -filter box -width "$tw" -height "$th" "$work/full.ppm" >"$work/want.ppm" 2>/dev/null
  difference=$(python3 - "$work/thumb.ppm" "$work/want.ppm" <<'EOF'
import sys
def pixels(path):
    data = open(path, 'rb').read()
    fields, pos = [], 0
    while len(fields) < 4:  # P6 width height maxval, each after white space
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    return data[pos + 1:]
a, b = pixels(sys.argv[1]), pixels(sys.argv[2])
print(max(abs(x - y) for x, y in zip(a, b)) if len(a) == len(b) else 'sizes differ')
EOF
)
  if [ "$difference" = 'sizes differ' ] || [ "$difference" -gt 2 ]; then
    fail "the thumbnail of $name differs from netpbm's by $difference"
  else
    ok "thumbnail of $name: $tw x $th, at most $difference levels from netpbm's"
  fi
done
if [ -e "$work/pcx/pwned" ] || [ -e "$work/home/pwned" ]; then
  fail "a file name ran as a command"
fi

[ "$failures" -eq 0 ] || exit 1
