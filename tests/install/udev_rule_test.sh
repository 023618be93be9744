#!/usr/bin/env bash
# The USB printer access rule as udev reads it: `udevadm test` over devices that
# umockdev presents, with the rule among udev's own, in a mount namespace of the
# test's own so that udev's writes (its database, /dev/char links) touch nothing
# outside. A printer node and a USB device with a printer interface get the uaccess
# tag that systemd-logind acts on; other devices do not; the rule parses cleanly and
# is read before 73-seat-late.rules.
#
# usage: udev_rule_test.sh RULES_FILE   (as root: it mounts; exits 77 where it cannot,
# and fails instead under CI, where the scripts provide all it needs)
set -euo pipefail
rules=$(realpath "$1")

if [ "$(id -u)" -ne 0 ] || ! command -v udevadm >/dev/null || ! command -v umockdev-run >/dev/null; then
  if [ "${CI:-}" = true ]; then
    echo "FAIL: needs root, udevadm and umockdev-run, which CI provides" >&2
    exit 1
  fi
  echo "SKIP: needs root, udevadm and umockdev-run"
  exit 77
fi
if [ -z "${UDEV_RULE_TEST_INSIDE:-}" ]; then
  exec unshare -m env UDEV_RULE_TEST_INSIDE=1 "$0" "$@"
fi

fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
# A /run and a /dev of this namespace's own, the latter with the nodes programs use.
mount -t tmpfs tmpfs /run
mkdir -p "$work/dev"
mount --rbind /dev "$work/dev"
mount -t tmpfs tmpfs /dev
ln -s /proc/self/fd /dev/fd
# Pseudo-terminals, which umockdev makes of device nodes, from the pts instance.
ln -s pts/ptmx /dev/ptmx
for node in null zero random urandom tty; do
  touch "/dev/$node"
  mount --bind "$work/dev/$node" "/dev/$node"
done
for folder in pts shm; do
  mkdir "/dev/$folder"
  mount --rbind "$work/dev/$folder" "/dev/$folder"
done
mkdir -p /run/udev/rules.d

# A USB device with one interface of class, subclass and protocol $1 ("070102"; udev
# reads them from the descriptors), with a printer node below that interface.
devices() {
  local usb=/devices/pci0000:00/0000:00:14.0/usb1/1-4
  cat <<DEVICES
P: $usb/1-4:1.0/usbmisc/lp0
N: usb/lp0
E: DEVNAME=/dev/usb/lp0
E: MAJOR=180
E: MINOR=0
E: SUBSYSTEM=usbmisc
A: dev=180:0

P: $usb/1-4:1.0
E: DEVTYPE=usb_interface
E: SUBSYSTEM=usb
A: bInterfaceClass=${1:0:2}
A: bInterfaceSubClass=${1:2:2}
A: bInterfaceProtocol=${1:4:2}
A: bInterfaceNumber=00
A: bAlternateSetting= 0

P: $usb
N: bus/usb/001/005
E: DEVNAME=/dev/bus/usb/001/005
E: DEVTYPE=usb_device
E: MAJOR=189
E: MINOR=4
E: SUBSYSTEM=usb
A: busnum=1
A: devnum=5
A: dev=189:4
A: idVendor=1234
A: idProduct=5678
A: bConfigurationValue=1
A: bNumInterfaces= 1
A: bDeviceClass=00
A: speed=480
H: descriptors=1201000200000040341278560001000000010902200001010080320904000002${1}000705010240000007058202400000
DEVICES
}

# The tags udev gives DEVICE (a sysfs path) of a tree with interface CODES, in
# $work/tags.
tag() {
  devices "$2" > "$work/devices.umockdev"
  # udev keeps a device's tags from event to event in its database.
  rm -rf /run/udev/data
  umockdev-run -d "$work/devices.umockdev" -- udevadm test --action=add "$1" \
    >"$work/properties" 2>"$work/log" || fail "udevadm test failed: $(tail -5 "$work/log")"
  grep -q "^DEVPATH=${1#/sys}$" "$work/properties" || fail "udevadm did not see $1"
  sed -n 's/^CURRENT_TAGS=//p' "$work/properties" > "$work/tags"
}
has_uaccess() { tag "$@"; grep -q ':uaccess:' "$work/tags"; }

lp=/sys/devices/pci0000:00/0000:00:14.0/usb1/1-4/1-4:1.0/usbmisc/lp0
usb=/sys/devices/pci0000:00/0000:00:14.0/usb1/1-4

# Without the rule: udev's own rules give neither node to the person at the desk.
! has_uaccess "$lp" 070102 || fail "lp0 has uaccess without the rule"
! has_uaccess "$usb" 070102 || fail "the USB device has uaccess without the rule"

cp "$rules" /run/udev/rules.d/
name=/run/udev/rules.d/$(basename "$rules")
for protocol in 01 02 03; do
  has_uaccess "$usb" 0701$protocol || fail "a USB printer of protocol $protocol is not tagged uaccess"
done
has_uaccess "$lp" 070102 || fail "lp0 is not tagged uaccess"
grep -q "^Reading rules file: $name" "$work/log" || fail "udev did not read $name"
! grep -q "^$name:" "$work/log" || fail "udev found fault with the rule: $(grep "^$name:" "$work/log")"
sed -n 's/^Reading rules file: //p' "$work/log" | xargs -n1 basename > "$work/order"
[ "$(grep -n -x "$(basename "$rules")" "$work/order" | cut -d: -f1)" -lt \
  "$(grep -n -x 73-seat-late.rules "$work/order" | cut -d: -f1)" ] ||
  fail "the rule is read after 73-seat-late.rules"
# IPP over USB (protocol 4) and a keyboard: not ours to open.
for codes in 070104 030101; do
  ! has_uaccess "$usb" $codes || fail "a device with interface $codes got uaccess"
done
echo "ok: printer nodes and USB printers are tagged uaccess, other devices are not"
