#!/usr/bin/env bash
# The Debian packages Melta needs to build, test and run; the one list both ./run and ./test use.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ ccache pkg-config        # build
  qt6-base-dev qt6-svg-dev qt6-translations-l10n libgl-dev  # windows, printing, SVG, Russian Qt dialogs
  libzip-dev                                     # zip backups
  arj                                            # unpacking the address classifier
  cups-client                                    # lp: raw printing of the text reports
  fonts-liberation2 fonts-dejavu-core            # fonts of the printed forms
  googletest libgtest-dev libbenchmark-dev       # tests and benchmarks
  clang libclang-rt-14-dev                       # fuzz targets
  clang-format                                   # style
  poppler-utils                                  # pdftoppm: the report tests render PDF exports
  libreoffice-writer-nogui                       # the report tests open RTF and HTML exports
  libreoffice-calc-nogui                         # the workbook tests open the viewer's .xls files
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
