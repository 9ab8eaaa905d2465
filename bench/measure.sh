# The start-up wait, wake-up, CPU and memory measuring shared by idle.sh and idle_link.sh. Sourced, not run.
#
# Wake-ups are the context switches of all of a program's threads (voluntary and not, from
# /proc/<pid>/task/*/status); CPU is their run time (/proc/<pid>/task/*/schedstat).

# Context switches of all threads now.
switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ { n += $2 } END { print n + 0 }'
}
# Run time of all threads now, in nanoseconds.
runtime_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%.0f", n }'; }

# Prints "wakeups-per-second cpu-seconds-per-minute" of each pid given, over one window of $seconds.
measure() {
    local p s0=() c0=() i=0
    for p in "$@"; do
        s0+=("$(switches "$p")")
        c0+=("$(runtime_ns "$p")")
    done
    sleep "$seconds"
    for p in "$@"; do
        awk -v s=$(($(switches "$p") - s0[i])) -v c=$(($(runtime_ns "$p") - c0[i])) -v t="$seconds" \
            'BEGIN { printf "%.2f %.4f ", s / t, c / 1e9 * 60 / t }'
        i=$((i + 1))
    done
    echo
}

# Waits for the program's start-up to finish (its run-log record in $home is written), and a little more.
settled() {
    for _ in $(seq 1 100); do
        [ -s "$home/data/kmss" ] && break
        sleep 0.1
    done
    sleep 2
}

# Peak resident memory of a pid, in MB.
peak_mb() { awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
