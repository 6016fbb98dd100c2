# The SDL 1.2 layer over SDL2 that replaces classic SDL 1.2 in later Debian releases.
# Its package conflicts with the classic library we build against, so it is never installed:
# it is unpacked into a private prefix of the build folder and put in front with LD_LIBRARY_PATH.
# Sourced by scripts/test after scripts/lib/deps.sh.

SDLCOMPAT_PACKAGE=libsdl1.2-compat

# Upstream part of a Debian version: 1:1.2.60-1 -> 1.2.60.
sdlcompat_upstream() {
  local v=${1#*:}
  v=${v%-*}
  echo "${v%%+*}"
}

sdlcompat_fail() {
  echo "sdl12-compat: $*" >&2
  exit 1
}

# One download serves every build folder and clone on this machine: each fetch is a chance for
# the network to fail.
SDLCOMPAT_CACHE="${ORVANDEL_CACHE_DIR:-${HOME:-/var/tmp}/.cache/orvandel}/sdl12-compat"

sdlcompat_download() {
  local cache=$1
  # As root apt drops to its own user, which may not reach the cache folder.
  local sandbox=()
  [ "$(id -u)" -eq 0 ] && sandbox=(-o APT::Sandbox::User=root)
  (cd "$cache" && apt-get download -qq "${sandbox[@]}" "$SDLCOMPAT_PACKAGE")
}

# The newest package in the cache that dpkg can read; a download cut short is removed.
sdlcompat_cached() {
  local cache=$1 deb
  while read -r deb; do
    if dpkg-deb --info "$deb" >/dev/null 2>&1; then
      echo "$deb"
      return 0
    fi
    rm -f "$deb"
  done < <(find "$cache" -maxdepth 1 -name "${SDLCOMPAT_PACKAGE}_*.deb" | sort -r)
  return 0
}

# A download counts once dpkg can read what it left.
sdlcompat_fetch_once() {
  sdlcompat_download "$1" && [ -n "$(sdlcompat_cached "$1")" ]
}

# Fetches the package into the machine's cache once and unpacks it into "$1/sdl12-compat/root".
# Sets SDLCOMPAT_LIBDIR and SDLCOMPAT_VERSION (as SDL reports it).
sdlcompat_prepare() {
  local prefix="$1/sdl12-compat"
  local cache=$SDLCOMPAT_CACHE
  # The layer loads SDL2 when it starts.
  ensure_packages libsdl2-2.0-0
  mkdir -p "$cache" "$prefix" || sdlcompat_fail "cannot make $cache or $prefix"
  local deb
  deb=$(sdlcompat_cached "$cache")
  if [ -z "$deb" ]; then
    apt_retry "sdl12-compat: fetching $SDLCOMPAT_PACKAGE" sdlcompat_fetch_once "$cache" || {
      [ "$(id -u)" -eq 0 ] || sdlcompat_fail "cannot fetch $SDLCOMPAT_PACKAGE; run 'sudo apt-get update' and try again"
      sdlcompat_fail "apt cannot fetch $SDLCOMPAT_PACKAGE from this machine's sources; the second runtime cannot be tested"
    }
    deb=$(sdlcompat_cached "$cache")
  fi
  rm -rf "$prefix/root"
  dpkg -x "$deb" "$prefix/root" || sdlcompat_fail "cannot unpack $deb"
  local lib
  lib=$(find "$prefix/root" -name 'libSDL-1.2.so.0' | head -n 1)
  [ -n "$lib" ] || sdlcompat_fail "$deb holds no libSDL-1.2.so.0"
  SDLCOMPAT_LIBDIR=$(cd "$(dirname "$lib")" && pwd)
  SDLCOMPAT_VERSION=$(sdlcompat_upstream "$(dpkg-deb -f "$deb" Version)")
  local classic
  classic=$(sdlcompat_upstream "$(dpkg-query -W -f '${Version}' libsdl1.2debian 2>/dev/null || true)")
  # The test processes tell the runtimes apart by the version SDL reports.
  [ "$SDLCOMPAT_VERSION" != "$classic" ] ||
    sdlcompat_fail "the layer and the classic library both report $classic; the runs could not be told apart"
  echo "sdl12-compat: $(basename "$deb") unpacked in $prefix/root"
}

# Runs a command on the layer. Every test process checks SDL_Linked_Version against
# ORVANDEL_EXPECT_SDL_VERSION and fails when the classic library was loaded instead.
sdlcompat_run() {
  LD_LIBRARY_PATH="$SDLCOMPAT_LIBDIR${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
    ORVANDEL_EXPECT_SDL_VERSION="$SDLCOMPAT_VERSION" "$@"
}

# Fails unless each given program resolves libSDL-1.2.so.0 to the private prefix.
sdlcompat_verify() {
  local program resolved
  for program in "$@"; do
    resolved=$(sdlcompat_run ldd "$program" | awk '$1 == "libSDL-1.2.so.0" { print $3 }')
    [ "$resolved" = "$SDLCOMPAT_LIBDIR/libSDL-1.2.so.0" ] ||
      sdlcompat_fail "$program loads '${resolved:-nothing}' instead of $SDLCOMPAT_LIBDIR/libSDL-1.2.so.0"
  done
}
