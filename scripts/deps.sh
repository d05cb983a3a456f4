#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing ruziv need, when missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-svg-dev
    libsqlcipher-dev sqlcipher
    libxlsxwriter-dev libzip-dev libqpdf-dev mdbtools-dev
    libgtest-dev libbenchmark-dev
    fonts-ipafont fonts-liberation2 fonts-urw-base35
    qt6-translations-l10n
    xvfb xauth poppler-utils qpdf python3-openpyxl
    dpkg-dev lintian desktop-file-utils libxml2-utils shared-mime-info libglib2.0-bin man-db
    appstream
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
