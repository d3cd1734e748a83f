#!/usr/bin/env bash
# Bad input at the command line: each case gives one clear message and its exit status, and a
# failed step of a script leaves the run's other output as it was.
set -u
panelsim=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect STATUS PATTERN -- COMMAND...: the exit status, and PATTERN in everything printed.
expect() {
    local want=$1 pattern=$2
    shift 3
    "$@" >"$work/out" 2>"$work/err"
    local status=$?
    if [ "$status" != "$want" ] || ! grep -qF -- "$pattern" "$work/out" "$work/err"; then
        echo "FAILED: $* -> status $status (want $want), output:"
        tail -n 5 "$work/out" "$work/err"
        failures=$((failures + 1))
    fi
}

printf 'wait 100\n' >"$work/ok.script"
printf 'wait 11000\nshot %s/missing/menu.png\nexpect-state BGA_GrundanzeigeMenue\n' "$work" \
    >"$work/shot.script"
printf 'wait 100\nfrobnicate 3\n' >"$work/bad.script"
: >"$work/plain-file"

expect 2 "panelsim: cannot use $work/none for serial channel 0: No such file or directory" -- \
    "$panelsim" --headless --realtime --uart0 "$work/none" --script "$work/ok.script"
expect 2 "panelsim: cannot use $work/plain-file for serial channel 0: not a serial device" -- \
    "$panelsim" --headless --realtime --uart0 "$work/plain-file" --script "$work/ok.script"
expect 2 "@ ERROR cannot read the script $work/none.script" -- \
    "$panelsim" --headless --script "$work/none.script"
expect 2 "@ ERROR line 2: unknown command 'frobnicate'" -- \
    "$panelsim" --headless --script "$work/bad.script"
expect 1 "@ FAIL line 2: cannot write $work/missing/menu.png: No such file or directory" -- \
    "$panelsim" --headless --script "$work/shot.script"
# The message is the only line on standard error.
"$panelsim" --headless --realtime --uart0 "$work/none" --script "$work/ok.script" 2>"$work/err"
if [ "$(wc -l <"$work/err")" != 1 ]; then
    echo "FAILED: a missing serial device gives more than one line:"
    cat "$work/err"
    failures=$((failures + 1))
fi
# Nothing of the shot is left behind.
if [ -n "$(ls -A "$work" | grep -v -e '\.script$' -e '^plain-file$' -e '^out$' -e '^err$')" ]; then
    echo "FAILED: files left behind: $(ls -A "$work")"
    failures=$((failures + 1))
fi
exit $((failures > 0))
