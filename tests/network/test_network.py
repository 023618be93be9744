#!/usr/bin/env python3
"""Runs a command inside a network of its own, so that no packet it sends leaves the
machine: a fresh network namespace (unshare -n as root, unshare -rn otherwise) with
loopback up and one veth pair. This computer's end, computer0, gets the test address
(--computer, 192.168.1.10/24 by default); the other end, printers0, lies in a second
namespace where printers join and leave on the command's orders.

    test_network.py [--computer A.B.C.D/N] [--gateway A.B.C.D] -- COMMAND [ARGUMENT...]

The printers' side holds an address of its own in that network, --gateway or else the
network's last one (192.168.1.254). --gateway also gives this computer a default route
through it, so that a look at any other network would reach the printers' side, where it is
counted, instead of failing on the spot.

The command finds the printers' side at TEST_NETWORK_CONTROL (127.0.0.1:PORT, on this
computer's loopback). Each order is one line, answered by one line ("ok", a number,
or "error: ..."):

    join ADDRESS     ADDRESS appears, with a listener on port 9100: a printer that joins
    refuse ADDRESS   ADDRESS appears with no listener: a device that refuses (a reset)
    leave ADDRESS    ADDRESS and its listener go
    connections ADDRESS   how many connections reached ADDRESS port 9100 since it
                          last appeared

An address not joined is a printer that never answers. Exits with the command's
status; 77 (skipped) when no namespace can be made here, 1 for that under CI.
"""
import argparse
import ctypes
import ipaddress
import os
import selectors
import signal
import socket
import subprocess
import sys

CONTROL_PORT = 9199
PRINTER_PORT = 9100
CLONE_NEWNET = 0x40000000
PR_SET_PDEATHSIG = 1
IP_FREEBIND = 15
INSIDE = "TEST_NETWORK_INSIDE"


def ip(*arguments):
    subprocess.run(["ip", *arguments], check=True)


def enter_own_namespace():
    """Runs this script again in a network namespace of its own."""
    command = ["unshare", "-n"] if os.geteuid() == 0 else ["unshare", "-rn"]
    environment = dict(os.environ, **{INSIDE: "1"})
    try:
        probe = subprocess.run([*command, "true"], capture_output=True)
    except FileNotFoundError:
        probe = None
    if probe is None or probe.returncode != 0:
        reason = ("no network namespace can be made here (unshare -n needs root, unshare -rn "
                  "user namespaces)")
        # Under CI, which runs as root, a missing namespace is a failure, not a skip.
        if os.environ.get("CI") == "true":
            print("test_network: FAIL: " + reason, file=sys.stderr)
            sys.exit(1)
        print("test_network: " + reason + "; skipped", file=sys.stderr)
        sys.exit(77)
    os.execvpe(command[0], [*command, sys.executable, *sys.argv], environment)


class PrintersSide:
    """The printers' namespace: its addresses on printers0 and their listeners."""

    def __init__(self, control, computer):
        self.computer = computer
        self.selector = selectors.DefaultSelector()
        self.selector.register(control, selectors.EVENT_READ, ("control", None))
        self.listeners = {}
        self.present = set()
        self.counts = {}
        self.buffers = {}

    def order(self, line):
        words = line.split()
        if len(words) != 2:
            return "error: one order and one address"
        verb, address = words
        try:
            ipaddress.IPv4Address(address)
        except ValueError:
            return "error: not an IPv4 address"
        if verb in ("join", "refuse"):
            # The listener first (bound before its address exists), so that a joining
            # printer never refuses a connection on its way in.
            if verb == "join" and address not in self.listeners:
                listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
                listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
                listener.setsockopt(socket.SOL_IP, IP_FREEBIND, 1)
                listener.bind((address, PRINTER_PORT))
                listener.listen(64)
                listener.setblocking(False)
                self.listeners[address] = listener
                self.selector.register(listener, selectors.EVENT_READ, ("printer", address))
            if verb == "refuse" and address in self.listeners:
                self.close_listener(address)
            if address not in self.present:
                ip("address", "add", address + "/32", "dev", "printers0")
                self.present.add(address)
                self.counts[address] = 0
                self.announce(address)
            return "ok"
        if verb == "leave":
            if address in self.listeners:
                self.close_listener(address)
            if address in self.present:
                ip("address", "del", address + "/32", "dev", "printers0")
                self.present.remove(address)
            return "ok"
        if verb == "connections":
            # Connections made that the loop has not taken yet count too.
            if address in self.listeners:
                self.accept_all(address)
            return str(self.counts.get(address, 0))
        return "error: unknown order " + verb

    def announce(self, address):
        """Speaks to this computer from the new address, as a device does when it joins:
        its address resolution learns the address's link at once, instead of waiting
        for the next retry of a resolution that failed before."""
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as hello:
            hello.bind((address, 0))
            hello.sendto(b"", (self.computer, 9))

    def accept_all(self, address):
        while True:
            try:
                connection, _ = self.listeners[address].accept()
            except BlockingIOError:
                return
            self.counts[address] = self.counts.get(address, 0) + 1
            connection.close()

    def close_listener(self, address):
        listener = self.listeners.pop(address)
        self.selector.unregister(listener)
        listener.close()

    def serve(self):
        while True:
            for key, _ in self.selector.select():
                kind, detail = key.data
                if kind == "control":
                    connection, _ = key.fileobj.accept()
                    self.buffers[connection] = b""
                    self.selector.register(connection, selectors.EVENT_READ, ("order", None))
                elif kind == "printer":
                    self.accept_all(detail)
                else:
                    self.read_orders(key.fileobj)

    def read_orders(self, connection):
        data = connection.recv(4096)
        if not data:
            self.selector.unregister(connection)
            del self.buffers[connection]
            connection.close()
            return
        self.buffers[connection] += data
        while b"\n" in self.buffers[connection]:
            line, self.buffers[connection] = self.buffers[connection].split(b"\n", 1)
            try:
                answer = self.order(line.decode().strip())
            except (OSError, subprocess.CalledProcessError) as error:
                answer = "error: " + str(error)
            connection.sendall((answer + "\n").encode())


def start_printers_side(computer, gateway):
    """Forks the printers' side: it takes its control socket on this computer's
    loopback, then moves into a namespace of its own, which printers0 joins."""
    control = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    control.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    control.bind(("127.0.0.1", CONTROL_PORT))
    control.listen(16)
    ready_read, ready_write = os.pipe()
    moved_read, moved_write = os.pipe()
    pid = os.fork()
    if pid == 0:
        try:
            libc = ctypes.CDLL(None, use_errno=True)
            libc.prctl(PR_SET_PDEATHSIG, signal.SIGTERM)
            if libc.unshare(CLONE_NEWNET) != 0:
                os._exit(1)
            os.write(ready_write, b"x")
            os.read(moved_read, 1)
            ip("link", "set", "lo", "up")
            ip("link", "set", "printers0", "up")
            # An address of the side's own, which no test uses, keeps the route to this
            # computer's network while printers come and go (the last address of an
            # interface takes its routes with it).
            own = gateway or str(computer.network[-2])
            ip("address", "add", "%s/%d" % (own, computer.network.prefixlen), "dev", "printers0")
            PrintersSide(control, str(computer.ip)).serve()
        finally:
            os._exit(1)
    control.close()
    if os.read(ready_read, 1) != b"x":
        raise SystemExit("test_network: the printers' side did not start")
    ip("link", "set", "printers0", "netns", str(pid))
    os.write(moved_write, b"x")
    return pid


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--computer", default="192.168.1.10/24")
    parser.add_argument("--gateway")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    options = parser.parse_args()
    command = options.command[1:] if options.command[:1] == ["--"] else options.command
    if not command:
        parser.error("no command")
    if os.environ.get(INSIDE) != "1":
        enter_own_namespace()

    computer = ipaddress.IPv4Interface(options.computer)
    ip("link", "set", "lo", "up")
    ip("link", "add", "name", "computer0", "type", "veth", "peer", "name", "printers0")
    ip("address", "add", str(computer), "dev", "computer0")
    ip("link", "set", "computer0", "up")
    printers = start_printers_side(computer, options.gateway)
    if options.gateway:
        ip("route", "add", "default", "via", options.gateway, "dev", "computer0")
    environment = dict(os.environ, TEST_NETWORK_CONTROL="127.0.0.1:%d" % CONTROL_PORT,
                       TEST_NETWORK_COMPUTER=str(computer))
    del environment[INSIDE]
    try:
        status = subprocess.run(command, env=environment).returncode
    finally:
        os.kill(printers, signal.SIGTERM)
        os.waitpid(printers, 0)
    sys.exit(status if status >= 0 else 128 - status)


if __name__ == "__main__":
    main()
