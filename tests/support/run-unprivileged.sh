#!/bin/sh
# Runs a test program as the user "nobody", for the tests whose outcome depends on permission bits
# (they do not bind root, and CI runs as root). Already unprivileged, it runs the program as it is.
#   run-unprivileged.sh TEST_PROGRAM [ARGUMENTS...]
set -eu
program=$1
shift
if [ "$(id -u)" -ne 0 ]; then
  exec "$program" "$@"
fi
if ! command -v setpriv >/dev/null 2>&1; then
  echo "run-unprivileged.sh: setpriv (util-linux) is missing; cannot drop root for the permission tests" >&2
  exit 1
fi
# The build tree may sit where nobody cannot reach it: run a copy from a folder nobody can read
# but not change, with its working files in a fresh folder of its own.
place=$(mktemp -d /tmp/valdremo-tests.XXXXXX)
trap 'rm -rf "$place"' EXIT
chmod 0755 "$place"
cp "$program" "$place/"
mkdir "$place/home"
chown nobody "$place/home"
cd "$place/home"
status=0
setpriv --reuid=nobody --regid=nogroup --clear-groups -- \
  env HOME="$place/home" TMPDIR="$place/home" "$place/$(basename "$program")" "$@" || status=$?
exit "$status"
