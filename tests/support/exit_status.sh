# Sourced by the tests that run a program in the background and wait for it to end.

# Runs COMMAND [ARGUMENT...] and, once it has ended, writes its exit status to the
# file $1, whatever the status. Under `set -e` a plain `COMMAND; echo $? >FILE` ends
# the shell at a failing COMMAND before the status is written, and the waiting test
# then reports a program that never ended instead of the status it ended with.
record_exit_status() {
  local file=$1 status=0
  shift
  "$@" || status=$?
  echo "$status" >"$file"
}
