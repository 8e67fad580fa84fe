#!/usr/bin/env bash
# check-package.sh BUILD_DIR VERSION: builds valdremo_VERSION_ARCH.deb with cpack from the build
# folder, then checks its control fields and file list, validates the desktop entry, the
# thumbnailer and the AppStream metainfo, renders both manual pages, compares the manual pages
# with --help, runs the packaged pcx2png (unpacked into a temporary folder) on a sample, and lets a
# real thumbnail service use the packaged thumbnailer (check-thumbnail-service.sh).
set -uo pipefail
build=$1
version=$2

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

missing=()
for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli man groff pcxtoppm pngtopnm pnmfile python3; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIPPED: missing ${missing[*]} (scripts/install-deps.sh installs them)"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# ---- Build the package ----
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack did not build the package"
  exit 1
fi
arch=$(dpkg --print-architecture)
deb="$work/out/valdremo_${version}_${arch}.deb"
if [ ! -f "$deb" ]; then
  ls "$work/out"
  echo "FAIL: no $(basename "$deb")"
  exit 1
fi
ok "built $(basename "$deb")"

# ---- Control fields ----
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = valdremo ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)'"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
depends=$(field Depends)
# Computed from the binaries: the Qt widgets library and the C++ runtime must be among them.
for lib in libqt6widgets6 libstdc++6 libc6; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done
ok "control: $(field Package) $(field Version) $(field Architecture); Depends: $depends"
# Description: a synopsis line (short, no sentence: no article, no package name, no full stop),
# then the extended description exactly as cmake/package-description.txt words it, every mark of
# punctuation kept (a lost ";" once ran two sentences into one).
description=$(field Description)
synopsis=$(head -n1 <<<"$description")
if [ -z "$synopsis" ] || [ ${#synopsis} -gt 80 ] || [[ "$synopsis" == *. ]] ||
  grep -qiE '^(a|an|the|valdremo)\b' <<<"$synopsis"; then
  fail "Description's synopsis line: '$synopsis'"
fi
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
expected=$(sed 's/^$/./; s/^/ /' "$source_dir/cmake/package-description.txt")
if [ "$(tail -n +2 <<<"$description")" = "$expected" ]; then
  ok "Description: '$synopsis' and $(wc -l <<<"$expected") lines as written"
else
  fail "extended Description differs from cmake/package-description.txt:"
  diff <(tail -n +2 <<<"$description") <(echo "$expected")
fi

# ---- File list ----
dpkg-deb -c "$deb" | awk '{ print $1, $6, $7, $8 }' >"$work/list"
paths=$(awk '{ print $2 }' "$work/list" | sed 's|^\./|/|; s|/$||')
required=(
  /usr/bin/valdremo /usr/bin/pcx2png
  /usr/lib/valdremo/valdremo /usr/lib/valdremo/HAND-M.CUR /usr/lib/valdremo/drag.ico /usr/lib/valdremo/Samples
  /usr/share/applications/valdremo.desktop
  /usr/share/thumbnailers/valdremo.thumbnailer
  /usr/share/icons/hicolor/48x48/apps/valdremo.png
  /usr/share/icons/hicolor/128x128/apps/valdremo.png
  /usr/share/icons/hicolor/256x256/apps/valdremo.png
  /usr/share/icons/hicolor/scalable/apps/valdremo.svg
  /usr/share/metainfo/example.kavrintel.valdremo.metainfo.xml
  /usr/share/man/man1/valdremo.1.gz /usr/share/man/man1/pcx2png.1.gz
  /usr/share/doc/valdremo/copyright
)
for path in "${required[@]}"; do
  grep -qx -- "$path" <<<"$paths" || fail "the package lacks $path"
done
# Nothing beyond the program's own places (no test programs, headers, libraries or /usr/local).
unexpected=$(grep -vE '^/usr(/bin|/lib|/share|/share/(applications|thumbnailers|metainfo|icons|man|man/man1|doc))?$|^/usr/bin/(valdremo|pcx2png)$|^/usr/lib/valdremo(/|$)|^/usr/share/(applications/valdremo\.desktop|thumbnailers/valdremo\.thumbnailer|metainfo/[^/]+\.metainfo\.xml|man/man1/(valdremo|pcx2png)\.1\.gz|doc/valdremo(/copyright)?|valdremo(/.*)?)$|^/usr/share/icons/hicolor(/[^/]+(/apps(/valdremo\.(png|svg))?)?)?$|^$' <<<"$paths")
[ -z "$unexpected" ] || fail "unexpected files in the package: $unexpected"
link=$(awk '$2 == "./usr/bin/valdremo" { print $4 }' "$work/list")
[ "$link" = ../lib/valdremo/valdremo ] || fail "/usr/bin/valdremo should link to ../lib/valdremo/valdremo, is '$link'"
ok "file list ($(wc -l <<<"$paths") entries)"

# ---- Unpack and validate the desktop files and the metainfo ----
root="$work/root"
dpkg-deb -x "$deb" "$root"
desktop="$root/usr/share/applications/valdremo.desktop"
if desktop-file-validate "$desktop"; then ok "desktop-file-validate valdremo.desktop"; else fail "desktop-file-validate valdremo.desktop"; fi
grep -qx 'Exec=valdremo %F' "$desktop" || fail "the desktop entry does not open files: $(grep ^Exec= "$desktop")"
mime=$(grep '^MimeType=' "$desktop")
[ "$mime" = 'MimeType=image/vnd.zbrush.pcx;image/x-pcx;' ] || fail "desktop entry $mime"

# desktop-file-validate only knows [Desktop Entry] files, so the thumbnailer is checked by its structure.
thumbnailer="$root/usr/share/thumbnailers/valdremo.thumbnailer"
[ "$(head -n1 "$thumbnailer")" = '[Thumbnailer Entry]' ] || fail "thumbnailer: first line is not [Thumbnailer Entry]"
[ "$(grep -c '^\[' "$thumbnailer")" = 1 ] || fail "thumbnailer: more than one group"
bad=$(grep -vE '^(\[Thumbnailer Entry\]|(TryExec|Exec|MimeType)=.+|#.*|)$' "$thumbnailer")
[ -z "$bad" ] || fail "thumbnailer: unexpected lines: $bad"
for key in TryExec Exec MimeType; do
  [ "$(grep -c "^$key=" "$thumbnailer")" = 1 ] || fail "thumbnailer: $key must appear once"
done
grep -qx 'TryExec=pcx2png' "$thumbnailer" || fail "thumbnailer: TryExec"
exec_line=$(sed -n 's/^Exec=//p' "$thumbnailer")
# Services either put the quoted paths into the line and then split it, or split it and then put
# the paths into the words: each field code must be a word of its own for both to pass a path as it is.
words=$(python3 -c 'import shlex, sys; print("\n".join(shlex.split(sys.argv[1])))' "$exec_line")
for code in %s %i %o; do
  [ "$(grep -c -- % <<<"$words")" = 3 ] && grep -qx -- "$code" <<<"$words" ||
    fail "thumbnailer: $code is not a word of its own in Exec=$exec_line"
done
[ "$(grep '^MimeType=' "$thumbnailer")" = "$mime" ] || fail "thumbnailer and desktop entry name different types"
ok "thumbnailer structure"

metainfo="$root/usr/share/metainfo/example.kavrintel.valdremo.metainfo.xml"
if appstreamcli validate --pedantic --no-net "$metainfo" >"$work/appstream.log" 2>&1; then
  ok "appstreamcli validate --pedantic"
else
  fail "appstreamcli validate --pedantic: $(cat "$work/appstream.log")"
fi
# Every remark but one fails the check, warnings and pedantic ones included. The one: the id's
# top label is "example", the reserved name the maker's address uses, which is no top-level
# domain appstreamcli knows; the id is still the reverse of the maker's domain (below).
remarks=$(grep -E '^[EWIP]: ' "$work/appstream.log" | grep -vE '^I: [^ ]+ cid-maybe-not-rdns example\.')
[ -z "$remarks" ] || fail "appstreamcli remarks: $remarks"
# The id is the reverse of the home page's domain, followed by the program's name, and it names
# the file; the home page is the one the control file and the program itself give.
homepage=$(sed -n 's|.*<url type="homepage">\(.*\)</url>.*|\1|p' "$metainfo")
domain=$(sed -E 's|^https://(www\.)?([^/]+)/.*|\2|' <<<"$homepage")
id=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$metainfo")
want_id="$(tr . '\n' <<<"$domain" | tac | paste -sd.).valdremo"
[ "$id" = "$want_id" ] || fail "metainfo id '$id' is not the reverse of $domain ($want_id)"
[ "$(basename "$metainfo")" = "$id.metainfo.xml" ] || fail "metainfo file $(basename "$metainfo") is not named after $id"
[ "$(field Homepage)" = "$homepage" ] || fail "control Homepage '$(field Homepage)' is not the metainfo's $homepage"
grep -qaF "$homepage" "$root/usr/lib/valdremo/valdremo" || fail "valdremo does not open $homepage"
# The screenshot lies under the home page, and the image the home page serves there is in the tree.
screenshot=$(sed -n 's|.*<image[^>]*>\(.*\)</image>.*|\1|p' "$metainfo")
[[ "$screenshot" == "$homepage"screenshots/?* ]] || fail "screenshot '$screenshot' is not under $homepage"
shipped="$source_dir/resources/screenshots/${screenshot#"$homepage"screenshots/}"
if pngtopnm "$shipped" >"$work/shot.pnm" 2>/dev/null; then
  size=$(pnmfile "$work/shot.pnm" | grep -oE '[0-9]+ by [0-9]+' | sed 's/ by /x/')
  grep -q "width=\"${size%x*}\" height=\"${size#*x}\"" "$metainfo" ||
    fail "metainfo gives another size than the screenshot's $size"
else
  fail "no screenshot image $shipped"
fi
ok "metainfo id $id, home page $homepage, screenshot $screenshot"
# The release: this version, dated by the last commit (or SOURCE_DATE_EPOCH), as are the manual pages.
release_date=$(sed -n "s|.*<release version=\"$version\" date=\"\([^\"]*\)\".*|\1|p" "$metainfo")
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  epoch=$SOURCE_DATE_EPOCH
else
  epoch=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null)
fi
if [ -z "$release_date" ]; then
  fail "metainfo has no release entry for $version"
elif [ -z "$epoch" ]; then
  echo "note: no commit to date the release by; it says $release_date"
elif [ "$release_date" = "$(date -u -d "@$epoch" +%F)" ]; then
  ok "release $version dated $release_date"
else
  fail "release dated $release_date, the last commit $(date -u -d "@$epoch" +%F)"
fi
# Stamped with another date, the files say that date: none is fixed in the sources.
stamped="$work/stamped"
mkdir -p "$stamped"
SOURCE_DATE_EPOCH=946684800 cmake -DSOURCE_DIR="$source_dir" -DVERSION="$version" -DOUTPUT_DIR="$stamped" \
  -DFILES="$(basename "$metainfo"),man/valdremo.1,man/pcx2png.1" -P "$source_dir/resources/StampReleaseDate.cmake"
grep -q "<release version=\"$version\" date=\"2000-01-01\"" "$stamped/$(basename "$metainfo")" ||
  fail "metainfo stamped on 2000-01-01 says $(grep -o '<release [^>]*>' "$stamped/$(basename "$metainfo")")"
for page in valdremo pcx2png; do
  grep -q '^\.TH [A-Z0-9]* 1 "January 2000"' "$stamped/man/$page.1" ||
    fail "$page.1 stamped on 2000-01-01 says $(head -n1 "$stamped/man/$page.1")"
done

# ---- Manual pages: render without warnings, and name every option of --help ----
pcx2png="$root/usr/bin/pcx2png"
valdremo="$root/usr/bin/valdremo"
for page in valdremo pcx2png; do
  if LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/$page.1.gz" >"$work/$page.txt" 2>"$work/$page.err" &&
     [ ! -s "$work/$page.err" ]; then
    ok "man -l $page.1.gz"
  else
    fail "man -l $page.1.gz: $(cat "$work/$page.err")"
  fi
done
# The program opens its home page now and then; its manual page must say so, naming the address.
grep -qF "$homepage" "$work/valdremo.txt" || fail "valdremo.1 does not name the home page $homepage it opens"
help_options() {
  # Option words of the help's "Options:" lines ("  -o OUTPUT", "  -h, --help", "  --size N").
  sed -n '/^Options:/,/^$/p' | grep -oE '^ +-[^ ]+(, -[^ ]+)?' | tr ',' '\n' | tr -d ' '
}
for page in valdremo pcx2png; do
  prog="$root/usr/bin/$page"
  options=$("$prog" --help | help_options)
  [ -n "$options" ] || fail "$page --help lists no options"
  for option in $options; do
    grep -qF -e "$option" "$work/$page.txt" || fail "$page.1 does not describe $option of $page --help"
  done
  ok "$page.1 describes $(echo $options)"
  [ "$("$prog" --version)" = "$page $version" ] || fail "$page --version prints '$("$prog" --version)'"
done

# ---- The program finds the files beside it through the link ----
[ "$(readlink -f "$valdremo")" = "$(readlink -f "$root/usr/lib/valdremo/valdremo")" ] || fail "valdremo link does not resolve"

# ---- The packaged pcx2png converts a sample, and the thumbnailer's command line works ----
sample="$root/usr/lib/valdremo/Samples/sunset-24bit.pcx"
if "$pcx2png" -o "$work/sample.png" "$sample" && cmp -s <(pcxtoppm "$sample") <(pngtopnm "$work/sample.png"); then
  ok "packaged pcx2png converts $(basename "$sample") to the pixels netpbm reads"
else
  fail "packaged pcx2png on $(basename "$sample")"
fi
# The thumbnailer's command as a service runs it: the service makes the output file itself and
# reads it back through the descriptor it kept, so the PNG must go into that very file.
: >"$work/thumb.png"
exec 7<"$work/thumb.png"
if PATH="$root/usr/bin:$PATH" python3 - "$exec_line" 64 "$sample" "$work/thumb.png" <<'EOF'
import shlex, subprocess, sys
line, size, source, output = sys.argv[1:]
codes = {'%s': size, '%i': source, '%o': output}
sys.exit(subprocess.run([codes.get(word, word) for word in shlex.split(line)]).returncode)
EOF
then
  cat <&7 >"$work/read-back.png"
  size=$(pngtopnm "$work/read-back.png" 2>/dev/null | pnmfile | grep -oE '[0-9]+ by [0-9]+')
  w=${size%% by *} h=${size##* by }
  if [ -n "$size" ] && [ "$w" -le 64 ] && [ "$h" -le 64 ] && { [ "$w" = 64 ] || [ "$h" = 64 ]; }; then
    ok "thumbnailer command gives $w x $h in the file the service made"
  else
    fail "thumbnailer command gave '$size' in the file the service made"
  fi
else
  fail "thumbnailer command failed: Exec=$exec_line"
fi
exec 7<&-

# ---- A real thumbnail service makes thumbnails with the packaged thumbnailer ----
"$(dirname "$0")/check-thumbnail-service.sh" "$root"
case $? in
  0) ok "thumbnails through the service" ;;
  77) echo "SKIPPED: thumbnails through the service (see above)" ;;
  *) fail "thumbnails through the service" ;;
esac

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "package checks passed"
