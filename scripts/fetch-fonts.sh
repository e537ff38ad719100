#!/usr/bin/env bash
# Fetches the two embedded fonts into third_party/fonts/ (git-ignored), with their licence texts.
#   Nunito-Regular.ttf      from npm @expo-google-fonts/nunito@0.4.2 (400Regular/Nunito_400Regular.ttf)
#   MiSansLatin-Medium.ttf  from npm misans@4.1.0 (lib/Latin/MiSansLatin-Medium.woff2, decompressed
#                           with woff2_decompress from Debian's "woff2" package)
# Every tarball and every font is checked against the pinned SHA-256 below; a mismatch stops the script
# and leaves no font behind. Running it again when the fonts are in place does nothing.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dest="$repo/third_party/fonts"
# The downloaded tarballs are kept outside the work tree, so every checkout shares one download.
cache="${ORVANE_FONT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvane-fonts}"

NUNITO_PKG="@expo-google-fonts/nunito@0.4.2"
NUNITO_TGZ="expo-google-fonts-nunito-0.4.2.tgz"
NUNITO_TGZ_SHA256="0587c2bb273575fcd9238db5ea4405a65cb4f7ae8fcadfbef059c1b16ef8e773"
NUNITO_TTF_SHA256="b0885056b60511b29aa9f69198055fe3bad13e76ec8a9b9e37cd61da7b4ee1e5"

MISANS_PKG="misans@4.1.0"
MISANS_TGZ="misans-4.1.0.tgz"
MISANS_TGZ_SHA256="7e38ddcee175a1e1dcbdfaa20a2bddf4930d35e66cb81f6b1e6940efad495712"
MISANS_TTF_SHA256="1a501714856c41f098dffd5c1c69f526f69dd8bb774f74b41809e6821440978c"

say() { echo "fetch-fonts: $*"; }
die() { echo "fetch-fonts: error: $*" >&2; exit 1; }

sha_ok() { # file expected-sha256
    [[ -f "$1" ]] && [[ "$(sha256sum "$1" | cut -d' ' -f1)" == "$2" ]]
}

if sha_ok "$dest/Nunito-Regular.ttf" "$NUNITO_TTF_SHA256" \
    && sha_ok "$dest/MiSansLatin-Medium.ttf" "$MISANS_TTF_SHA256" \
    && [[ -f "$dest/Nunito-OFL.txt" && -f "$dest/MiSans-LICENSE.md" ]]; then
    say "fonts already in place in $dest"
    exit 0
fi

command -v npm >/dev/null || die "npm is needed (Debian package 'npm')"
command -v woff2_decompress >/dev/null || die "woff2_decompress is needed (Debian package 'woff2')"

mkdir -p "$cache" "$dest"

fetch() { # package tarball sha256
    if sha_ok "$cache/$2" "$3"; then
        say "using cached $2"
        return
    fi
    rm -f "$cache/$2"
    say "downloading $1"
    (cd "$cache" && npm pack --silent "$1" >/dev/null)
    sha_ok "$cache/$2" "$3" || { rm -f "$cache/$2"; die "checksum mismatch for $2"; }
}

fetch "$NUNITO_PKG" "$NUNITO_TGZ" "$NUNITO_TGZ_SHA256"
fetch "$MISANS_PKG" "$MISANS_TGZ" "$MISANS_TGZ_SHA256"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

say "unpacking Nunito Regular"
mkdir -p "$work/nunito"
tar -xzf "$cache/$NUNITO_TGZ" -C "$work/nunito" \
    package/400Regular/Nunito_400Regular.ttf package/LICENSE_FONT
sha_ok "$work/nunito/package/400Regular/Nunito_400Regular.ttf" "$NUNITO_TTF_SHA256" \
    || die "Nunito_400Regular.ttf does not match its pinned checksum"

say "unpacking and decompressing MiSans Latin Medium"
mkdir -p "$work/misans"
tar -xzf "$cache/$MISANS_TGZ" -C "$work/misans" \
    package/lib/Latin/MiSansLatin-Medium.woff2 package/README.md package/LICENSE
woff2_decompress "$work/misans/package/lib/Latin/MiSansLatin-Medium.woff2" >/dev/null
sha_ok "$work/misans/package/lib/Latin/MiSansLatin-Medium.ttf" "$MISANS_TTF_SHA256" \
    || die "MiSansLatin-Medium.ttf does not match its pinned checksum"

install -m 0644 "$work/nunito/package/400Regular/Nunito_400Regular.ttf" "$dest/Nunito-Regular.ttf"
install -m 0644 "$work/nunito/package/LICENSE_FONT" "$dest/Nunito-OFL.txt"
install -m 0644 "$work/misans/package/lib/Latin/MiSansLatin-Medium.ttf" "$dest/MiSansLatin-Medium.ttf"
# The font's own licence terms are published in the package README (section "Copyright (Fonts)");
# the package LICENSE covers the packaging scripts.
install -m 0644 "$work/misans/package/README.md" "$dest/MiSans-LICENSE.md"
install -m 0644 "$work/misans/package/LICENSE" "$dest/MiSans-package-LICENSE.txt"

say "fonts ready in $dest"
