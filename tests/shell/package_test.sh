#!/usr/bin/env bash
# Builds the Debian package of a build tree, unpacks it into a scratch root
# (dpkg -x, no installation) and runs what it installed. Where lintian is
# installed, the package must pass it without an error.
# Usage: package_test.sh CPACK BUILD_DIR VERSION EXPECTED_VERSION_LINE ARCHITECTURE [EMULATOR...]
# ARCHITECTURE is Debian's name of the build's instruction set; the installed
# programs run behind EMULATOR where one is given (a cross build).
set -euo pipefail
cpack=$1
build=$2
version=$3
version_line=$4
architecture=$5
emulator=("${@:6}")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

if ! "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  fail "cpack -G DEB failed"
fi
debs=("$scratch"/out/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "expected one package, found: ${debs[*]}"
deb=${debs[0]}

[[ $(dpkg-deb -f "$deb" Package) == wafertop ]] || fail "package name: $(dpkg-deb -f "$deb" Package)"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "package version: $(dpkg-deb -f "$deb" Version)"
[[ -n $(dpkg-deb -f "$deb" Maintainer) ]] || fail "no maintainer"
[[ $(dpkg-deb -f "$deb" Architecture) == "$architecture" ]] ||
  fail "package architecture: $(dpkg-deb -f "$deb" Architecture), expected $architecture"

root=$scratch/root
dpkg -x "$deb" "$root"
for f in usr/bin/wafertop usr/bin/wafertop-replay \
  usr/share/man/man1/wafertop.1.gz usr/share/man/man1/wafertop-replay.1.gz \
  usr/share/doc/wafertop/copyright usr/share/doc/wafertop/changelog.gz \
  usr/share/bash-completion/completions/wafertop \
  usr/share/bash-completion/completions/wafertop-replay; do
  [[ -f $root/$f ]] || fail "package lacks /$f"
done

# Nothing outside /usr: in particular no Ansible fact under /etc/ansible/facts.d,
# which a fleet adds itself (see README.md).
extra=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[[ -z $extra ]] || fail "package installs outside /usr: $extra"

# The manual page carries the version and the addresses, not placeholders.
man=$scratch/wafertop.1
gzip -dc "$root/usr/share/man/man1/wafertop.1.gz" >"$man" || fail "manual page is no gzip file"
grep -q "^\.TH WAFERTOP 1 .*\"wafertop $version\"" "$man" || fail "manual page without the version"
! grep -n '@[A-Z_]*@' "$man" || fail "manual page has unreplaced placeholders"

# The changelog's latest entry is this version's.
head=$(gzip -dc "$root/usr/share/doc/wafertop/changelog.gz" | head -1)
[[ $head == "wafertop ($version) "* ]] || fail "changelog starts with [$head]"

# The installed program runs from where the package put it.
out=$("${emulator[@]}" "$root/usr/bin/wafertop" --version) || fail "wafertop --version exited with $?"
[[ $out == "$version_line" ]] || fail "wafertop --version printed [$out], expected [$version_line]"

status=0
err=$("${emulator[@]}" "$root/usr/bin/wafertop-replay" 2>&1 >/dev/null) || status=$?
[[ $status -eq 2 && $err == wafertop-replay:* ]] ||
  fail "wafertop-replay without a dump: status $status, [$err]"

lint=skipped
if command -v lintian >/dev/null; then
  lintian_status=0
  lintian --fail-on error "$deb" >"$scratch/lintian.log" 2>&1 || lintian_status=$?
  if [[ $lintian_status -ne 0 ]] || grep -q '^E:' "$scratch/lintian.log"; then
    cat "$scratch/lintian.log"
    fail "lintian: status $lintian_status"
  fi
  lint=passed
fi

echo "package: $(basename "$deb") builds, unpacks and runs; lintian $lint"
