# Debian packages of the project, sourced by the other scripts. Each script
# installs only what its own job needs: ensure_packages installs what building
# and running need, plus the lists it is given.

# Building and running: the compiler and Qt (with the X11 client library the
# window hints are written with, the font matching library the screens' Gothic
# is mapped in, and the tools that build the recorder's translations), SQLite
# and libcrypto, the fonts (the Japanese Gothic, and those the recorder's
# languages fall back on: Vietnamese, Simplified Chinese, Devanagari),
# the print server (the shop prints) and, on a machine without a display, the
# virtual display scripts/run falls back to and its screenshot.
QUILLO_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev libfontconfig-dev qt6-translations-l10n
  qt6-tools-dev qt6-l10n-tools
  qt6-webengine-dev
  libsqlite3-dev libssl-dev libpq-dev
  fonts-ipafont-gothic fonts-dejavu-core fonts-wqy-microhei fonts-lohit-deva
  cups cups-client libcups2-dev
  xvfb xauth imagemagick
)

# What the test suite and the screenshot maker add: the store and trace
# tools, the PDF reader, the package validators, a window manager and the
# PostgreSQL server the head office's tests start in a temporary folder.
QUILLO_TEST_PACKAGES=(
  sqlite3 strace postgresql
  poppler-utils
  desktop-file-utils appstream
  openbox
)

# The sanitizer and fuzz builds, and the symbolizer their reports name
# functions and lines with (clang's runtime looks for llvm-symbolizer-14,
# which clang-14 only recommends).
QUILLO_CLANG_PACKAGES=(
  clang-14 libclang-rt-14-dev llvm-14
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

# Configures and builds the project in build/ (Release); further arguments
# go to the configuration (scripts/test adds -DQUILLO_WERROR=ON).
build_quillo() {
  local root=$1
  shift
  cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
  cmake --build "$root/build" --parallel "$(nproc)"
}
