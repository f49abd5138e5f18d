#!/usr/bin/env bash
# The manual pages lint clean and agree with `zaftool help`; the bash
# completion of zaftool completes commands, options, files of the right kind
# and devices, and knows every command and option that `zaftool help` shows.
# Usage: docs_test.sh BIN_DIR SOURCE_DIR
set -uo pipefail
bin=$1
src=$2
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# --- manual pages ---------------------------------------------------------
for page in ZAF__KOR zaftool radiosim CFG__KOR INSTDUN; do
    file=$src/man/$page.1
    if [ ! -f "$file" ]; then
        fail "no manual page $file"
        continue
    fi
    lint=$(mandoc -Tlint "$file" 2>&1)
    [ -z "$lint" ] || fail "mandoc -Tlint $page.1: $lint"
    warnings=""
    command -v man >/dev/null && warnings=$(man --warnings -l "$file" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man --warnings $page.1: $warnings"
    for section in OPTIONS ENVIRONMENT FILES "EXIT STATUS" EXAMPLES; do
        grep -qx "\.SH $section" "$file" || fail "$page.1 has no section $section"
    done
done

# --- completion -----------------------------------------------------------
# shellcheck source=../../completion/zaftool
source "$src/completion/zaftool"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/files/sub" "$work/dev/serial/by-id" "$work/dev/pts"
touch "$work/files/"{A.ZAF,b.zaf,c.bin,EEPROM.UP,d.csv,notes.txt}
touch "$work/dev/"{ttyS0,ttyUSB0,ttyACM1,tty0,console} "$work/dev/pts/3"
ln -s ../../ttyUSB0 "$work/dev/serial/by-id/usb-Maker_Cable_A1-if00-port0"
_zaftool_dev_root=$work/dev
cd "$work/files" || exit 1

# Completions of a command line (a final blank starts a new word), sorted.
completions() {
    read -ra COMP_WORDS <<<"$1"
    [[ $1 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _zaftool 2>/dev/null
    printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | tr '\n' ' ' | sed 's/ $//'
}
expect() {
    local got
    got=$(completions "$1")
    [ "$got" = "$2" ] || fail "completion of '$1': got '$got', expected '$2'"
}
expect "zaftool ex" "export-csv export-ids"
expect "zaftool rep" "report"
expect "zaftool --v" "--version"
expect "zaftool encode --" "--help --hex --identity"
expect "zaftool write --s" "--show-changes"
expect "zaftool check " "A.ZAF EEPROM.UP b.zaf c.bin sub"
expect "zaftool decode " "EEPROM.UP c.bin sub"
expect "zaftool decode c.bin " "A.ZAF b.zaf sub"
expect "zaftool import-csv A.ZAF " "d.csv sub"
expect "zaftool import-csv A.ZAF d.csv " "A.ZAF b.zaf sub"
expect "zaftool export-csv A.ZAF " "d.csv sub"
expect "zaftool read --port /dev/ttyUSB0 " "A.ZAF b.zaf sub"
expect "zaftool write --identity 3 " "A.ZAF EEPROM.UP b.zaf c.bin sub"
expect "zaftool write --against " "A.ZAF EEPROM.UP b.zaf c.bin sub"
expect "zaftool report A.ZAF --output n" "notes.txt"
expect "zaftool diff -- " "A.ZAF EEPROM.UP b.zaf c.bin sub"
expect "zaftool encode --identity " ""
expect "zaftool ports " ""
expect "zaftool read --port " \
    "/dev/pts/3 /dev/serial/by-id/usb-Maker_Cable_A1-if00-port0 /dev/ttyACM1 /dev/ttyS0 /dev/ttyUSB0 COM1 COM2 COM3"
expect "zaftool fleet --port /dev/ttyU" "/dev/ttyUSB0"

# --- agreement with zaftool help ------------------------------------------
help=$("$bin/zaftool" help) || fail "zaftool help failed"
commands=$(sed -n 's/^  zaftool \([a-z-]*\).*/\1/p' <<<"$help")
[ -n "$commands" ] || fail "no commands in zaftool help"
for c in $commands; do
    [[ " $(completions "zaftool ") " == *" $c "* ]] || fail "completion lacks the command $c"
    grep -q "^\.B[I]* \"*zaftool $c\b" "$src/man/zaftool.1" || fail "zaftool.1 lacks the command $c"
    usage=$(grep "^  zaftool $c\b" <<<"$help")
    for option in $(grep -o -- '--[a-z-]*' <<<"$usage"); do
        [[ " $(completions "zaftool $c --") " == *" $option "* ]] ||
            fail "completion lacks $option of $c"
        grep -q -- "${option//-/\\\\-}" "$src/man/zaftool.1" || fail "zaftool.1 lacks $option of $c"
    done
done
# The other way: nothing in the completion or the page that zaftool lacks
# (--help, after any command, is the one option that help does not list).
for c in $commands; do
    usage=$(grep "^  zaftool $c\b" <<<"$help")
    for option in $(_zaftool_options "$c"); do
        grep -q -- "$option\b" <<<"$usage" || fail "completion offers $option, which $c does not take"
    done
done
# A page as plain words: font escapes dropped, \- as -.
page_words() { sed 's/\\f[BIRP]//g; s/\\-/-/g' "$1"; }
for option in $(page_words "$src/man/zaftool.1" | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    [[ $option == --help ]] && continue
    grep -q -- "$option\b" <<<"$help" || fail "zaftool.1 names $option, which zaftool help does not"
done

# radiosim: its page (up to the exit statuses; the examples run zaftool as
# well) and its --help name the same options and faults.
sim_help=$("$bin/radiosim" --help) || fail "radiosim --help failed"
sim_words() { grep -o -- '--[a-z][a-z-]*\|\b[a-z]*-[a-z-]*=\|\bno-answer\b\|\becho-m\b' | grep -v '^--help$' | sort -u; }
sim_page=$(page_words "$src/man/radiosim.1" | sed '/^\.SH EXIT STATUS/,$d' | sim_words)
sim_usage=$(sim_words <<<"$sim_help")
[ "$sim_page" = "$sim_usage" ] ||
    fail "radiosim.1 and radiosim --help differ: $(diff <(echo "$sim_page") <(echo "$sim_usage") | grep '^[<>]' | tr '\n' ' ')"

if [ "$failures" -ne 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "manual pages and completion: all checks passed"
