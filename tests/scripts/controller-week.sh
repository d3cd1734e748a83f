#!/usr/bin/env bash
# Usage: controller-week.sh PANELSIM [SEED [DAYS]]
# A week (or DAYS) of panel time with the controller emulator on and keys pressed at random (a seeded
# script made here): the runner goes through, no command is dropped from a full queue, nothing
# misuses the interrupt lock, and no request is left waiting: every entry the panel queues is
# followed by an accepted message for its message and circuit, unless the link dropped its queue
# (at its start after every restart, and when a coding browser takes the bus over).
set -u
panelsim=$1
seed=${2:-18}
days=${3:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk -v seed="$seed" -v days="$days" 'BEGIN {
    srand(seed)
    split("Back Up Left OK Right Down Help Menu", keys, " ")
    split("OK+Up OK+Down Menu+OK Menu+Down OK+Back", combinations, " ")
    print "controller on"
    print "wait 11000"
    end = days * 24 * 3600 * 1000
    for (t = 0; t < end;) {
        # Someone passes by now and then and presses keys, a combination now and again.
        pause = int(rand() * 2 * 3600 * 1000)
        print "wait " pause
        t += pause
        presses = 1 + int(rand() * 25)
        for (i = 0; i < presses; i++) {
            if (rand() < 0.03) {
                print "tap " combinations[1 + int(rand() * 5)] " 4500"
                t += 4600
            } else {
                hold = 100 + int(rand() * 400)
                print "tap " keys[1 + int(rand() * 8)] " " hold
                t += hold + 100
            }
            gap = int(rand() * 3000)
            print "wait " gap
            t += gap
        }
    }
    # A quiet minute and a half: every cyclic request of the last minute is answered.
    print "wait 90000"
}' >"$work/week.script"

"$panelsim" --headless --script "$work/week.script" >"$work/out.txt" 2>&1
status=$?
[ "$status" = 0 ] || { echo "exit status $status"; tail -n 30 "$work/out.txt"; exit 1; }
if grep -q "^@ cmd-dropped" "$work/out.txt"; then
    echo "a command was dropped:"; grep -m 3 "^@ cmd-dropped" "$work/out.txt"; exit 1
fi
if grep -q "FATAL" "$work/out.txt"; then
    echo "the interrupt lock was misused:"; grep -m 3 "FATAL" "$work/out.txt"; exit 1
fi
awk '
    function hex(s,    i, v) {
        v = 0
        for (i = 1; i <= length(s); i++) v = v * 16 + index("0123456789ABCDEF", substr(s, i, 1)) - 1
        return v
    }
    / DIS_I2C_Task Init| BCP_Codierung_[12] Entry/ { delete waiting }
    /^@ cmd / {
        header = hex($5); circuit = hex($6)
        key = int(header / 8) " " circuit
        if (!(key in waiting)) waiting[key] = NR
    }
    /^@ rx .* accepted$/ { delete waiting[$3 " " $4] }
    END {
        n = 0
        for (k in waiting) { print "left waiting: message and circuit " k " since line " waiting[k]; n++ }
        exit n > 0
    }' "$work/out.txt" || exit 1
echo "$days day(s) of random keys: $(grep -c '^@ cmd ' "$work/out.txt") commands queued, all answered"
