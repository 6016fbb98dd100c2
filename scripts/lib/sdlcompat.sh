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

sdlcompat_download() {
  local cache=$1
  # As root apt drops to its own user, which may not reach the build folder.
  local sandbox=()
  [ "$(id -u)" -eq 0 ] && sandbox=(-o APT::Sandbox::User=root)
  (cd "$cache" && apt-get download -qq "${sandbox[@]}" "$SDLCOMPAT_PACKAGE")
}

# Fetches the package into "$1/sdl12-compat/cache" once and unpacks it into
# "$1/sdl12-compat/root". Sets SDLCOMPAT_LIBDIR and SDLCOMPAT_VERSION (as SDL reports it).
sdlcompat_prepare() {
  local prefix="$1/sdl12-compat"
  local cache="$prefix/cache"
  # The layer loads SDL2 when it starts.
  ensure_packages libsdl2-2.0-0
  mkdir -p "$cache"
  local deb
  deb=$(find "$cache" -maxdepth 1 -name "${SDLCOMPAT_PACKAGE}_*.deb" | sort | tail -n 1)
  if [ -z "$deb" ]; then
    if ! sdlcompat_download "$cache"; then
      [ "$(id -u)" -eq 0 ] || sdlcompat_fail "cannot fetch $SDLCOMPAT_PACKAGE; run 'sudo apt-get update' and try again"
      apt-get update -qq
      sdlcompat_download "$cache" ||
        sdlcompat_fail "apt cannot fetch $SDLCOMPAT_PACKAGE from this machine's sources; the second runtime cannot be tested"
    fi
    deb=$(find "$cache" -maxdepth 1 -name "${SDLCOMPAT_PACKAGE}_*.deb" | sort | tail -n 1)
    [ -n "$deb" ] || sdlcompat_fail "apt reported success but left no $SDLCOMPAT_PACKAGE package in $cache"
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
