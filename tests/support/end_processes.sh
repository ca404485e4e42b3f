# Sourced by the test harnesses that start processes of their own, to end them on every way out
# (an EXIT trap): a failed check must leave nothing running. A Wine program left behind keeps Wine's
# desktop process alive, and that process holds the output of whichever test started it, so CTest
# would wait on that test too.

# velior_end_process_tree PID: ends PID and every process below it. Each is stopped before its
# children are looked for, so that none slips away to another parent meanwhile.
velior_end_process_tree() {
  local pid=$1 stat line fields child
  kill -STOP "$pid" 2>/dev/null || return 0
  for stat in /proc/[0-9]*/stat; do
    read -r line <"$stat" 2>/dev/null || continue
    # The fields after the program's name, which may hold spaces: state, then the parent's id.
    read -r -a fields <<<"${line##*) }"
    [ "${fields[1]}" = "$pid" ] || continue
    child=${stat#/proc/}
    velior_end_process_tree "${child%/stat}"
  done
  kill -TERM "$pid" 2>/dev/null || true
  kill -CONT "$pid" 2>/dev/null || true
}
