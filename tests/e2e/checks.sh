# Shared by the shell tests of the resident program: skipping, checks, waiting, reading the status dump
# ($dump, from the line after $mark) and the call records under $t/calls. Sourced, not run.

skip() { echo "SKIPPED: $*"; exit 77; }

check() { # description, then a command
    local what=$1
    shift
    if "$@"; then
        echo "ok   $what"
    else
        echo "FAIL $what"
        failures=$((failures + 1))
    fi
}
wait_for() { # tenths of a second, then a command
    local n=$1
    shift
    while ! "$@"; do
        n=$((n - 1))
        [ "$n" -gt 0 ] || return 1
        sleep 0.1
    done
}
stop_km() {
    kill "$km_pid" 2>/dev/null
    wait "$km_pid" 2>/dev/null
    km_pid=
}

mark=0
lines() { [ -f "$dump" ] && wc -l <"$dump" || echo 0; }
since() { tail -n +"$((mark + 1))" "$dump" 2>/dev/null; }
shows() { since | grep -qxF -- "$1"; }
# The line numbers (since the mark) of the first line equal to each argument, in order; fails if one is missing.
in_order() {
    local last=0 at
    for text in "$@"; do
        at=$(since | grep -nxF -- "$text" | head -1 | cut -d: -f1)
        [ -n "$at" ] && [ "$at" -gt "$last" ] || return 1
        last=$at
    done
}

records() { cat "$t"/calls/km*.dat 2>/dev/null | wc -c | awk '{print int($1 / 148)}'; }
has_records() { [ "$(records)" = "$1" ]; }
