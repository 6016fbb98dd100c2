# Installs the Debian packages the build, the tests and the game need, when any is missing.
# Sourced by scripts/play, scripts/test and scripts/bench.

ORVANDEL_PACKAGES=(
  build-essential cmake pkg-config
  libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl-ttf2.0-dev libsdl-gfx1.2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
)

ensure_packages() {
  local missing=()
  local p
  for p in "${ORVANDEL_PACKAGES[@]}" "$@"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Install them with:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  apt-get update -qq || true
  apt_retry "installing ${missing[*]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" || {
    echo "Cannot install: ${missing[*]}" >&2
    exit 1
  }
}

# apt_retry WHAT COMMAND...: a registry that fails for a moment is asked again, up to three
# tries, with the package lists refreshed between them (as root; a refresh that fails still
# leaves the old lists to try).
apt_retry() {
  local what=$1 try
  shift
  for try in 1 2 3; do
    "$@" && return 0
    [ "$try" -eq 3 ] && break
    echo "$what failed (try $try of 3); trying again" >&2
    if [ "$(id -u)" -eq 0 ]; then
      apt-get update -qq || true
    fi
    sleep $((try * 5))
  done
  return 1
}

jobs_count() {
  local n
  n=$(nproc 2>/dev/null || echo 4)
  [ "$n" -gt 16 ] && n=16
  echo "$n"
}
