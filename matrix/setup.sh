#!/usr/bin/env bash
# Installs what the damage matrix makes its originals with and judges results by: LibreOffice
# (writer of the office formats and reader of every document), the Python modules that write
# packages and read pictures and compound files, Ghostscript, RAW decoders, FFmpeg and the audio
# encoders. The project's own build needs are installed by its own set-up, not here.
set -euo pipefail

packages=(
  libreoffice-writer libreoffice-calc libreoffice-impress libreoffice-core
  python3 python3-pil python3-olefile python3-docx python3-openpyxl python3-odf python3-uno
  ghostscript qpdf poppler-utils
  libjpeg-turbo-progs imagemagick libtiff-tools libimage-exiftool-perl dcraw libraw-bin
  ffmpeg mkvtoolnix lame flac vorbis-tools
  zip unzip
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Installing ${missing[*]} needs root: run this as root (or with sudo)." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# Another installation may hold the package lock for a while.
apt-get -o DPkg::Lock::Timeout=900 update -qq
apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
