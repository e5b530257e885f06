#!/usr/bin/env bash
# scripts/web's first run with the network out of reach (every HTTP request
# sent to a closed port on 127.0.0.1, as through a proxy that is down): it
# ends with status 1 and says that the network is unreachable, what it could
# not fetch and what the first build needs, rather than blaming a version.
#
#   offline_test.sh REPOSITORY
set -uo pipefail
repo=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A port nothing listens on: bound, then let go.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
QUORVALE_WEB_BUILD_DIR=$work/build http_proxy=http://127.0.0.1:$port https_proxy=http://127.0.0.1:$port \
  "$repo/scripts/web" >"$work/out" 2>"$work/err"
status=$?
failures=0
check() {  # $1: what; then the command that holds
  local what=$1
  shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}
check "the run ends with status 1 (status $status)" test "$status" = 1
check "it says the network is unreachable" grep -q 'the network is unreachable' "$work/err"
check "it names what it could not fetch" grep -q "could not fetch Debian's source lists from http" "$work/err"
check "it says what the first build needs" grep -q 'libsdl2 2.26, freetype 2.12 and libglu 9.0' "$work/err"
check "it blames no version" bash -c "! grep -q 'wanted' '$work/err'"
check "it leaves no half-read source list behind" bash -c "! ls '$work/build/deps/apt/state/lists' 2>/dev/null | grep -q Sources"
echo "--- what it said:"
cat "$work/err"
exit $((failures > 0))
