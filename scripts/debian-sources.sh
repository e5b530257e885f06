# Debian's own source packages, fetched through an apt state of our own (its
# own sources list with deb-src lines for the mirror the machine uses: Debian
# 12 and its security updates; the machine's sources stay as they are) and
# unpacked with dpkg-source. Sourced by the cross-builds; the caller sets
# `deps` (where the apt state and the unpacked sources go) and `first_needs`
# (what its first build fetches, said when the network cannot be reached)
# and defines say() (its messages, on stderr).
#
#   fetch_source PACKAGE VERSION-PREFIX   unpacks into $deps/src/PACKAGE, prints it

apt_state=$deps/apt
apt_opts=(
  -o "Dir::Etc::SourceList=$apt_state/sources.list"
  -o "Dir::Etc::SourceParts=$apt_state/sources.list.d"
  -o "Dir::State=$apt_state/state"
  -o "Dir::Cache=$apt_state/cache"
  -o "Dir::Etc::Preferences=$apt_state/preferences"
  -o "Dir::Etc::PreferencesParts=$apt_state/preferences.d"
  -o "APT::Sandbox::User=root"
  -o "Acquire::Retries=3"
)

mirror_of() {  # $1: the suite, $2: a fallback; prints the URI the machine uses for it
  local uri
  uri=$(awk -v suite="$1" '
    /^URIs:/ { uri = $2 }
    /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == suite) { print uri; exit } }
    /^deb / { if ($3 == suite) { print $2; exit } }
  ' /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null || true)
  echo "${uri:-$2}"
}

apt_private() {
  if [ ! -s "$apt_state/sources.list" ]; then
    mkdir -p "$apt_state"/{sources.list.d,preferences.d,state/lists/partial,cache/archives/partial}
    local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
    {
      echo "deb-src [signed-by=$keyring] $(mirror_of bookworm http://deb.debian.org/debian) bookworm main"
      echo "deb-src [signed-by=$keyring] $(mirror_of bookworm-security http://deb.debian.org/debian-security) bookworm-security main"
    } >"$apt_state/sources.list.new"
    mv "$apt_state/sources.list.new" "$apt_state/sources.list"
  fi
  if [ -z "$(ls "$apt_state/state/lists" | grep Sources || true)" ]; then
    say "reading Debian's source lists"
    local log=$apt_state/update.log
    # apt warns and goes on where a mirror cannot be reached; without every
    # list the sources cannot be trusted to be the newest, so that is an end.
    if ! apt-get "${apt_opts[@]}" -q update >"$log" 2>&1 || grep -q '^[WE]: Failed to fetch' "$log" ||
      [ -z "$(ls "$apt_state/state/lists" | grep Sources || true)" ]; then
      rm -f "$apt_state"/state/lists/*Sources* 2>/dev/null || true
      unreachable "Debian's source lists from $(awk '{ print $3 }' "$apt_state/sources.list" | paste -sd' ')" "$log"
    fi
  fi
}

unreachable() {  # $1: what could not be fetched; $2: apt's log of it
  say "the network is unreachable: could not fetch $1."
  {
    echo "  The first build needs $first_needs,"
    echo "  once: they are kept in $deps. Connect to the network (or set http_proxy) and run it again."
    if [ -n "${2:-}" ] && [ -s "$2" ]; then
      echo "  What apt said:"
      grep -E '^[WE]: ' "$2" | head -n 5 | cut -c1-200 | sed 's/^/    /'
    fi
  } >&2
  exit 1
}

# dpkg-source applies Debian's patches; where the mirror lacks a package's
# Debian part, its upstream tarball (checked by apt against the signed list
# like every file) is all there is to unpack.
fetch_source() {
  local pkg=$1 want=$2 dir=$deps/src/$1
  if [ -f "$dir/.unpacked" ]; then echo "$dir"; return; fi
  apt_private
  local version
  version=$(apt-cache "${apt_opts[@]}" showsrc "$pkg" | awk '/^Version:/ { print $2 }' | sort -V | tail -n1)
  case $version in
    "$want"*) ;;
    "") say "Debian's source lists have no $pkg (wanted: $want)"; exit 1 ;;
    *) say "$pkg $want wanted, Debian's sources list $version"; exit 1 ;;
  esac
  rm -rf "$dir" "$deps/src/$pkg.download"
  mkdir -p "$deps/src/$pkg.download"
  say "fetching the source of $pkg $version"
  (cd "$deps/src/$pkg.download" &&
    apt-get "${apt_opts[@]}" -q source --download-only "$pkg=$version" >../$pkg.log 2>&1) || true
  local dl=$deps/src/$pkg.download dsc
  dsc=$(ls "$dl"/*.dsc 2>/dev/null | head -n1)
  if [ -z "$dsc" ] || grep -q '^[WE]: Failed to fetch' "$deps/src/$pkg.log"; then
    rm -rf "$dl"
    unreachable "the source of $pkg $version" "$deps/src/$pkg.log"
  fi
  local missing=0 file
  for file in $(awk '/^Files:/ { on = 1; next } /^[^ ]/ { on = 0 } on { print $3 }' "$dsc"); do
    [ -f "$dl/$file" ] || missing=1
  done
  if [ $missing = 0 ]; then
    (cd "$dl" && dpkg-source --no-check -x "$(basename "$dsc")" unpacked >/dev/null)
  else
    local orig
    orig=$(ls "$dl"/*.orig.tar.* 2>/dev/null | grep -v -- '-[a-z0-9]*\.tar\.' | grep -v '\.asc$' | head -n1)
    [ -n "$orig" ] || { say "the source of $pkg is incomplete"; exit 1; }
    say "$pkg: the mirror has only its upstream tarball; building that"
    mkdir -p "$dl/unpacked"
    tar -xf "$orig" -C "$dl/unpacked" --strip-components=1
  fi
  mv "$dl/unpacked" "$dir"
  rm -rf "$dl"
  echo "$version" >"$dir/.unpacked"
  echo "$dir"
}
