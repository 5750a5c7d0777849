# Debian packages the build, the tests and the program need; sourced by the
# other scripts. ensure_packages installs the missing ones.

QUILLO_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
  qt6-webengine-dev
  libsqlite3-dev libssl-dev
  fonts-ipafont-gothic
  xvfb xauth imagemagick
  sqlite3 strace
  clang-14
  libclang-rt-14-dev
  cups
  cups-client
  libcups2-dev
  poppler-utils
  desktop-file-utils
  appstream
  openbox
  libxcb1-dev
)

ensure_packages() {
  local missing=()
  local package
  for package in "${QUILLO_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Configures and builds the project in build/ (Release).
build_quillo() {
  local root=$1
  cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release
  cmake --build "$root/build" --parallel "$(nproc)"
}
