#!/usr/bin/python3
"""Runs a test program with NetworkManager on a private system bus.

python3-dbusmock's NetworkManager stands in for the service: two Wi-Fi devices and an
Ethernet one, access points of different strengths, the same name seen twice, a hidden
one and one whose name is no UTF-8. DBUS_SYSTEM_BUS_ADDRESS points the program at
the private bus; the program's exit status is this script's.

usage: with_network_manager.py PROGRAM [ARGUMENT...]
"""
import subprocess
import sys

import dbus
import dbusmock
from dbusmock.templates.networkmanager import ACCESS_POINT_IFACE, MOCK_IFACE, DeviceState


class Bus(dbusmock.DBusTestCase):
    pass


def main():
    Bus.start_system_bus()
    server, manager = Bus.spawn_server_template("networkmanager", {}, subprocess.DEVNULL)
    try:
        mock = dbus.Interface(manager, MOCK_IFACE)
        mock.AddEthernetDevice("eth0", "eth0", DeviceState.ACTIVATED)
        wlan0 = mock.AddWiFiDevice("wlan0", "wlan0", DeviceState.ACTIVATED)
        wlan1 = mock.AddWiFiDevice("wlan1", "wlan1", DeviceState.DISCONNECTED)
        for device, name, ssid, strength in [
            (wlan0, "office", "Office", 40),
            (wlan0, "shop", "Shop", 80),
            (wlan0, "hidden", "", 95),
            (wlan0, "cafe", "Café \"Zur Post\"", 60),
            (wlan1, "office_near", "Office", 70),
            (wlan1, "latin1", "placeholder", 90),
        ]:
            mock.AddAccessPoint(device, name, ssid, "00:11:22:33:44:%02x" % strength,
                                2, 2437, 54000, strength, 0x100)
        # A name that is no UTF-8 (a Latin-1 "é"), as some old access points send.
        mock.SetProperty("/org/freedesktop/NetworkManager/AccessPoint/latin1",
                         ACCESS_POINT_IFACE, "Ssid",
                         dbus.ByteArray(b"caf\xe9", variant_level=1))
        return subprocess.call(sys.argv[1:])
    finally:
        server.terminate()
        server.wait()
        Bus.tearDownClass()


if __name__ == "__main__":
    sys.exit(main())
