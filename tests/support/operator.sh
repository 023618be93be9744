# Sourced by the whole-program tests on a virtual display: the window driven as an
# operator would drive it.

# Once the window shows: clicks the first entry, Tabs down the rows to type SSID "Net"
# and passphrase "secret99", Tabs past "Show" and "Printer:" and presses Space on the
# button, then waits until the recording library's log ($1) has the cycle's close.
# Prints the window's id; fails when no window shows.
click_through_form() {
  local log=$1 window
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Wi-Fi Setting Tool$' | head -1)
  [ -n "$window" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove --sync $((X + WIDTH - 30)) $((Y + 15)) click 1
  sleep 0.3
  xdotool key Tab Tab Tab
  xdotool type --delay 20 Net
  xdotool key Tab
  xdotool type --delay 20 secret99
  xdotool key Tab Tab Tab space
  for _ in $(seq 100); do
    grep -q '^uniClose' "$log" 2>/dev/null && break
    sleep 0.1
  done
  echo "$window"
}
