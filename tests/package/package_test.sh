#!/usr/bin/env bash
# Builds the Debian package from the build tree it is given (CPack, as scripts/package.sh does from
# its release tree), then checks it as an installer would see it: the control fields and the
# dependencies found by dpkg-shlibdeps, the layout, the programs run from the unpacked root
# (relative run path, the shipped template, the paper module and the reader under the library
# folder), the desktop entry, the MIME types among the system's, the AppStream metainfo, the
# manual pages and the examples.
#   package_test.sh BUILD_DIR SOURCE_DIR VERSION LIBDIR
set -euo pipefail
build=$1 source=$2 version=$3 libdir=${4:-lib/ruziv}
command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null || {
    echo "dpkg is absent: skipped"
    exit 77
}
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# gzip instead of xz: the test's build is unoptimised and large, and only its contents matter here
cpack --config "$build/CPackConfig.cmake" -B "$work/out" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip \
    >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb="$work/out/ruziv_${version}_amd64.deb"
echo "packed in ${SECONDS} s"
[ -f "$deb" ] || fail "no $deb"

# control fields: the project's version, dependencies from the linked libraries and the extra ones
control=$(dpkg-deb -f "$deb")
echo "$control"
grep -qx "Package: ruziv" <<<"$control" || fail "package name"
grep -qx "Version: $version" <<<"$control" || fail "version"
[ "$(dpkg-deb -f "$deb" Recommends)" = xdg-utils ] || fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"
# private libraries in a folder of their own below lib/<multiarch>: nothing for ldconfig to do
if [[ $libdir == lib/*/* ]]; then
    scripts=$(dpkg-deb -I "$deb" | grep -oE '\b(postinst|postrm|triggers)\b' || true)
    [ -z "$scripts" ] || fail "maintainer scripts for private libraries: $scripts"
fi
depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6core6 libqt6widgets6 libqpdf libxlsxwriter libzip4 libmdb3 libsqlcipher0 \
    qt6-qpa-plugins qt6-translations-l10n fonts-ipafont-gothic fonts-ipafont-mincho; do
    grep -q "$d" <<<"$depends" || fail "Depends lacks $d: $depends"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
for f in bin/ruziv bin/ruziv-cli $libdir/libruzivcalc.so $libdir/libruzivpaper.so \
    $libdir/libruziv-cli-paper.so $libdir/ruziv-jetread share/ruziv/blank.skdd \
    share/applications/ruziv.desktop share/mime/packages/ruziv.xml \
    share/metainfo/org.example.ruziv.metainfo.xml share/doc/ruziv/examples/pond_two_orifices.skd \
    share/doc/ruziv/examples/pond_downstream.json \
    share/icons/hicolor/scalable/apps/ruziv.svg share/icons/hicolor/48x48/apps/ruziv.png \
    share/man/man1/ruziv.1.gz share/man/man1/ruziv-cli.1.gz share/man/ja/man1/ruziv-cli.1.gz \
    share/bash-completion/completions/ruziv-cli share/doc/ruziv/copyright \
    share/doc/ruziv/changelog.gz; do
    [ -e "$root/usr/$f" ] || fail "missing /usr/$f"
done
[ -z "$(find "$root" -path '*/build*' -o -name '*_test' | head -1)" ] || fail "build files packed"
# the program finds our libraries through its relative run path, nothing else from the build tree
readelf -d "$root/usr/bin/ruziv" | grep -qF "[\$ORIGIN/../$libdir]" || fail "run path"
missing=$(ldd "$root/usr/bin/ruziv" | grep -E "not found|$build" || true)
[ -z "$missing" ] || fail "libraries: $missing"

# the installed ruziv-cli from the unpacked root: a calculation, a conversion (the shipped
# template) and a report (the paper module under the library folder)
export XDG_CONFIG_HOME="$work/config"
cli="$root/usr/bin/ruziv-cli"
[ "$("$cli" --version)" = "ruziv-cli $version" ] || fail "--version"
"$cli" --help >"$work/help.txt" || fail "--help status"
grep -q "calc CASE" "$work/help.txt" || fail "--help"
"$cli" calc "$source/examples/pond_two_orifices.json" --json "$work/calc.json" >"$work/calc.txt" \
    || fail "calc"
cat "$work/calc.txt"
grep -q '"CalcState"' "$work/calc.json" || fail "calc outcome"
"$cli" convert "$source/examples/pond_two_orifices.json" "$work/pond.skd" || fail "convert"
"$cli" calc "$work/pond.skd" >/dev/null || fail "calc of the converted case"
"$cli" report "$work/pond.skd" --pdf "$work/pond.pdf" || fail "report"
head -c 5 "$work/pond.pdf" | grep -q "%PDF-" || fail "report PDF"
# the examples the manual pages use, as a user copies them
mkdir "$work/examples"
cp "$root/usr/share/doc/ruziv/examples/"*.skd "$work/examples/"
(cd "$work/examples" && "$cli" calc pond_downstream.skd pond_two_orifices.skd --save \
    --json-dir results >/dev/null) || fail "calc of the examples"
[ -s "$work/examples/results/pond_downstream.json" ] || fail "examples' results"

echo "programs run by ${SECONDS} s"
# the desktop's files
desktop-file-validate "$root/usr/share/applications/ruziv.desktop" || fail "desktop entry"
grep -qx "Exec=ruziv %f" "$root/usr/share/applications/ruziv.desktop" || fail "Exec"
xmllint --noout "$root/usr/share/mime/packages/ruziv.xml" || fail "MIME file"
# the MIME types as an installed system sees them: the system's own types (among them the Access
# type that matches the same Jet header) merged with ours into one database
mime="$work/mime"
mkdir -p "$mime/mime/packages"
cp /usr/share/mime/packages/*.xml "$mime/mime/packages/" 2>/dev/null || true
system_types=$(ls "$mime/mime/packages" | wc -l)
cp "$root/usr/share/mime/packages/ruziv.xml" "$mime/mime/packages/"
XDG_DATA_HOME="$mime" XDG_DATA_DIRS="$mime" update-mime-database "$mime/mime" 2>"$work/mime.log" ||
    fail "update-mime-database"
[ ! -s "$work/mime.log" ] || { cat "$work/mime.log"; fail "update-mime-database complained"; }
if command -v gio >/dev/null; then
    # ours by the name; the earlier version's by its Jet header, also against the Access type
    [ "$system_types" -gt 0 ] || echo "no system MIME types in /usr/share/mime/packages: ours alone"
    cp "$source/examples/pond_two_orifices.skd" "$work/ours.skd"
    printf '\000\001\000\000Standard Jet DB\000' >"$work/old.skd"
    printf '\000\001\000\000Standard Jet DB\000' >"$work/access.mdb"
    type_of() {
        XDG_DATA_HOME="$mime" XDG_DATA_DIRS="$mime" gio info -a standard::content-type "$1" |
            sed -n 's/.*content-type: //p'
    }
    [ "$(type_of "$work/ours.skd")" = application/x-ruziv-case ] || fail "type of ours.skd: $(type_of "$work/ours.skd")"
    [ "$(type_of "$work/old.skd")" = application/x-ruziv-case-jet ] || fail "type of old.skd: $(type_of "$work/old.skd")"
    if [ "$system_types" -gt 0 ]; then
        # an Access database by another name stays the system's
        [ "$(type_of "$work/access.mdb")" != application/x-ruziv-case-jet ] || fail "an .mdb taken as ours"
    fi
fi
# the manual pages: dated, and set at 80 columns without a warning (the Japanese ones too)
for page in man1/ruziv.1.gz man1/ruziv-cli.1.gz ja/man1/ruziv.1.gz ja/man1/ruziv-cli.1.gz; do
    gzip -t "$root/usr/share/man/$page" || fail "$page"
    zcat "$root/usr/share/man/$page" | head -1 | grep -qE '^\.TH [A-Z-]+ 1 "[0-9]{4}-[0-9]{2}-[0-9]{2}"' ||
        fail "$page: no date"
    if command -v man >/dev/null; then
        LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$root/usr/share/man/$page" \
            >/dev/null 2>"$work/man.log" || fail "man $page"
        [ ! -s "$work/man.log" ] || { cat "$work/man.log"; fail "man $page warned"; }
    fi
done
# what software centres read
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/org.example.ruziv.metainfo.xml" ||
        fail "AppStream metainfo"
fi
echo "package checked: $(du -h "$deb" | cut -f1) $deb"
