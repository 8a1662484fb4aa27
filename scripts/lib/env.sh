# shellcheck shell=bash
# What every script of the project shares: where the project and the cache are, how many jobs
# run at once, and the Debian packages a command needs. Sourced by ./lab, windows/build.sh and
# web/build.sh.

# shellcheck disable=SC2034  # for the scripts that source this file
LAB_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# The cross-built Qt and libraries, each in a folder named by a key of what it is built from.
# CI keeps this folder between runs: a new path or key costs a Qt build from source.
# shellcheck disable=SC2034
LAB_CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/labbenches
LAB_JOBS=${LAB_JOBS:-$(nproc)}

# The Debian packages of a command: ./lab adds each command's own to these.
PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-private-dev libgl-dev libgif-dev
          libgtest-dev libgmock-dev libbenchmark-dev libfontconfig-dev libxcb1-dev fonts-liberation2
          qt6-translations-l10n xvfb xauth xdotool x11-utils desktop-file-utils zstd
          at-spi2-core dbus-daemon dbus-bin python3-pyatspi orca poppler-utils)
# Another apt-get may hold the lock (an unattended upgrade, say): wait for it, up to 15 minutes.
APT=(apt-get -o DPkg::Lock::Timeout=900)

missing_packages() {
    local p
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
    done
}

# ensure_packages: installs what PACKAGES lists and the system lacks when run as root, else
# names the command that would and fails.
ensure_packages() {
    local missing
    missing=$(missing_packages | tr '\n' ' ')
    [ -z "${missing// /}" ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: $missing" >&2
        export DEBIAN_FRONTEND=noninteractive
        "${APT[@]}" update -qq
        # shellcheck disable=SC2086
        "${APT[@]}" install -y -qq --no-install-recommends $missing
    else
        echo "Missing Debian packages. Install them with:"
        echo "  sudo apt-get install -y $missing"
        exit 1
    fi
}
