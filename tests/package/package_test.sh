#!/usr/bin/env bash
# The Debian package of a build tree: its contents and control fields, its
# programs run from an unpacked root with the source and build trees out of
# reach (an installed copy, then the same copy in the kit's layout), and
# lintian without errors.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
work=$(mktemp -d)
radiosim_pid=""
cleanup() {
    [ -n "$radiosim_pid" ] && kill "$radiosim_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

ZAF_PACKAGE_BUILD=$build "$src/script/package" "$work/out" >/dev/null || {
    echo "FAIL: script/package"
    exit 1
}
deb=$(ls "$work"/out/*.deb)

# --- contents and control fields --------------------------------------------
listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in usr/bin/ZAF__KOR usr/bin/zaftool usr/bin/radiosim usr/bin/CFG__KOR usr/bin/INSTDUN \
    usr/share/zafkor/mmi/ usr/share/zafkor/zafkor/frames/ usr/share/zafkor/146-174.db \
    usr/share/zafkor/samples/WORKS12.ZAF usr/share/bash-completion/completions/zaftool \
    usr/share/doc/zafkor/README.md.gz usr/share/doc/zafkor/PORTS.KOR usr/share/doc/zafkor/copyright \
    usr/share/doc/zafkor/changelog.gz \
    usr/share/man/man1/ZAF__KOR.1.gz usr/share/man/man1/zaftool.1.gz usr/share/man/man1/radiosim.1.gz \
    usr/share/man/man1/CFG__KOR.1.gz usr/share/man/man1/INSTDUN.1.gz; do
    grep -qx "\./$path" <<<"$listing" || fail "the package lacks /$path"
done
grep -q "screendemo\|lzhpack\|unit_\|e2e_tests" <<<"$listing" && fail "the package holds a test program"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libncursesw6 libarchive13; do
    [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done
[[ "$(dpkg-deb -f "$deb" Suggests)" == *bash-completion* ]] || fail "Suggests lacks bash-completion, which loads the completion"
version=$("$build/bin/zaftool" --version | awk '{print $2}')
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version), zaftool $version"

# --- the programs from an unpacked root -------------------------------------
root=$work/root
dpkg-deb -x "$deb" "$root"
mkdir -p "$work/home" "$work/run" "$work/kit"
cp "$root/usr/share/zafkor/samples/WORKS12.ZAF" "$root/usr/share/zafkor/samples/WORKS12.BIN" "$work/run/"
"$build/bin/zaftool" report "$work/run/WORKS12.ZAF" >"$work/report.expected"
# The kit's layout: the programs beside their resource tree.
cp -R "$root/usr/share/zafkor/." "$work/kit/"
cp "$root/usr/bin/zaftool" "$root/usr/bin/ZAF__KOR" "$work/kit/"

# Runs in a mount namespace where the source and build trees are empty.
cat >"$work/inside.sh" <<'INSIDE'
set -u
root=$1 work=$2 src=$3
status=0
bad() { echo "FAIL: $*"; status=1; }
[ -z "$src" ] || [ -z "$(ls -A "$src")" ] || bad "the source tree is still in reach"
cd "$work/run"
export HOME=$work/home
unset SYSTEM INTERACT WORKING DATAFILE
for p in "$root"/usr/bin/*; do
    [ -x "$p" ] || bad "$p is not executable"
done
"$root/usr/bin/zaftool" --version | grep -q '^zaftool ' || bad "zaftool --version"
"$root/usr/bin/zaftool" check WORKS12.ZAF >/dev/null || bad "zaftool check from the unpacked root"
"$root/usr/bin/zaftool" report WORKS12.ZAF >report.package || bad "zaftool report from the unpacked root"
cmp -s report.package "$work/report.expected" || bad "the report differs from the build tree's"
"$root/usr/bin/radiosim" --help >/dev/null || bad "radiosim --help"
"$root/usr/bin/CFG__KOR" </dev/null 2>&1 | grep -q "too few parameters" || bad "CFG__KOR does not start"
"$root/usr/bin/INSTDUN" </dev/null 2>&1 | grep -q "ZAFDUN" || bad "INSTDUN does not start"
"$root/usr/bin/ZAF__KOR" /VERSION | grep -q "version  : " || bad "ZAF__KOR /VERSION"

# Reading the simulated radio through the installed programs.
"$root/usr/bin/radiosim" --image WORKS12.BIN >sim.out 2>sim.err &
sim=$!
for _ in $(seq 50); do [ -s sim.out ] && break; sleep 0.1; done
port=$(head -n 1 sim.out)
"$root/usr/bin/zaftool" read --port "$port" READ.ZAF >/dev/null 2>read.err || bad "zaftool read: $(cat read.err)"
kill "$sim" 2>/dev/null

# The programmer's start on a terminal, up to its first frame.
log=$HOME/.local/share/zafkor/mmi.log
TERM=xterm script -qfec "$root/usr/bin/ZAF__KOR /LOG" /dev/null </dev/null >/dev/null 2>&1 &
zaf=$!
for _ in $(seq 100); do grep -q "resources in" "$log" 2>/dev/null && break; sleep 0.1; done
kill "$zaf" 2>/dev/null
grep -q "resources in $root/usr/share/zafkor/" "$log" || bad "ZAF__KOR resources: $(head -n 1 "$log" 2>/dev/null)"

# The kit's layout takes the resources beside the program.
rm -rf "$root/usr/share/zafkor"
"$work/kit/zaftool" report WORKS12.ZAF >report.kit || bad "zaftool report in the kit's layout"
cmp -s report.kit "$work/report.expected" || bad "the kit's report differs from the build tree's"
"$root/usr/bin/zaftool" check WORKS12.ZAF 2>check.err && bad "zaftool found resources it should not have"
grep -q "$root/usr/share/zafkor/" check.err || bad "the missing resources are not named: $(cat check.err)"
exit $status
INSIDE
# Hidden by a mount namespace where there is one (a container without the
# right to make one still runs the checks: the runs that take their
# resources from the unpacked root, and the one that must find none, tell
# the source tree's resources from the package's all the same).
hide="mount -t tmpfs none '$src' && mount -t tmpfs none '$build'"
[[ $build == "$src"/* ]] && hide="mount -t tmpfs none '$src'"
hidden=""
for namespace in "unshare -m" "unshare -rm"; do
    if $namespace bash -c "$hide" 2>/dev/null; then
        hidden=$namespace
        break
    fi
done
if [ -n "$hidden" ]; then
    $hidden bash -c "$hide && bash '$work/inside.sh' '$root' '$work' '$src'" || failures=$((failures + 1))
else
    echo "NOTE: no mount namespace here: the source tree stays in reach"
    bash "$work/inside.sh" "$root" "$work" "" || failures=$((failures + 1))
fi

# --- lintian ------------------------------------------------------------------
lint=$(timeout 240 lintian --fail-on error "$deb" 2>&1)
lint_status=$?
lint=$(grep -v "running with root privileges" <<<"$lint")
[ -n "$lint" ] && echo "$lint"
[ $lint_status -eq 124 ] && fail "lintian took more than 240 s"
[ $lint_status -ne 0 ] && [ $lint_status -ne 124 ] && fail "lintian reports errors"

if [ "$failures" -ne 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "package: all checks passed"
