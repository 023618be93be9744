#!/usr/bin/python3
"""The window as a screen reader gets it, over AT-SPI.

Starts the program (with the recording library beside it) with Qt's AT-SPI bridge on,
reads its accessible tree and listens to every event it raises, as Orca would, while
the keyboard (xdotool) types into it. Run on a virtual display inside a private D-Bus
session (screen_reader_test.sh), whose AT-SPI bus is started by at-spi2-core.

usage: screen_reader_test.py PROGRAM RECORDING_LIBRARY
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "support"))
from atspi_tree import children, descendants, pump, wait_for  # noqa: E402

PASSPHRASE = "Zq7#kWx9vB"
EVENT_KINDS = ["object:", "window:", "focus:"]


def role(accessible):
    return accessible.get_role_name()


def text_of(accessible):
    if "Text" not in accessible.get_interfaces():
        return ""
    return Atspi.Text.get_text(accessible, 0, -1)


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


class ScreenReaderTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        Atspi.init()
        cls.events = []

        def record(event):
            data = event.any_data
            cls.events.append((event.type, event.source, data if isinstance(data, str) else None))

        cls.listener = Atspi.EventListener.new(record)
        for kind in EVENT_KINDS:
            cls.listener.register(kind)

        cls.folder = tempfile.mkdtemp()
        program = os.path.join(cls.folder, "wifi-setting-tool")
        shutil.copy(sys.argv[1], program)
        shutil.copy(sys.argv[2], cls.folder)
        shutil.copy(sys.argv[3], os.path.join(cls.folder, "Tavrolink.dll"))
        cls.log = os.path.join(cls.folder, "calls.log")
        environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                           QT_QPA_PLATFORM="xcb", TAVROLINK_FAKE_LOG=cls.log)
        environment.pop("QT_ACCESSIBILITY", None)
        cls.process = subprocess.Popen([program], env=environment)

        desktop = Atspi.get_desktop(0)
        cls.app = wait_for(lambda: next(
            (a for a in children(desktop) if a is not None and a.get_name() == "wifi-setting-tool"),
            None))
        assert cls.app is not None, "the program never appeared on the accessibility bus"
        cls.top = wait_for(lambda: next(iter(children(cls.app)), None))
        assert cls.top is not None, "the program has no top-level window on the bus"
        cls.window = subprocess.run(
            ["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Wi-Fi Setting Tool$"],
            check=True, capture_output=True, text=True, timeout=30).stdout.split()[0]
        xdotool("windowfocus", "--sync", cls.window)
        pump(0.5)

    @classmethod
    def tearDownClass(cls):
        cls.process.terminate()
        cls.process.wait(timeout=30)
        shutil.rmtree(cls.folder, ignore_errors=True)

    def find(self, role_name, name=None):
        found = [a for a in descendants(self.top)
                 if role(a) == role_name and (name is None or a.get_name() == name)]
        self.assertEqual(len(found), 1, f"{role_name} {name!r}: {len(found)} found")
        return found[0]

    def test_1_top_level_is_a_frame_with_the_title(self):
        self.assertEqual(role(self.top), "frame")
        self.assertEqual(self.top.get_name(), "Wi-Fi Setting Tool")

    def test_2_entries_are_named_after_their_labels_and_ip_has_the_focus(self):
        for name in ("IP:", "Netmask:", "Gateway:"):
            self.find("text", name)
        self.find("combo box", "SSID:")
        # The text field inside the combo box is named after the label too.
        self.find("text", "SSID:")
        self.find("password text", "Password:")
        ip = self.find("text", "IP:")
        self.assertTrue(wait_for(lambda: ip.get_state_set().contains(Atspi.StateType.FOCUSED)))
        self.assertEqual(text_of(ip), "192.168.1.100")
        button = self.find("push button", "Set Wi-Fi")
        with warnings.catch_warnings():
            # Deprecated in name only: this libatspi has no other way to ask.
            warnings.simplefilter("ignore", DeprecationWarning)
            self.assertEqual(Atspi.Action.get_action_name(button, 0), "Press")
        show = self.find("check box", "Show")
        self.assertFalse(show.get_state_set().contains(Atspi.StateType.CHECKED))
        show.do_action(0)
        self.assertTrue(wait_for(lambda: show.get_state_set().contains(Atspi.StateType.CHECKED)))
        show.do_action(0)
        self.assertTrue(wait_for(
            lambda: not show.get_state_set().contains(Atspi.StateType.CHECKED)))

    def test_3_typed_passphrase_reaches_no_event_and_no_text(self):
        password = self.find("password text", "Password:")
        # From the IP entry: Netmask, Gateway, SSID, Password.
        xdotool("key", "--window", self.window, "Tab", "Tab", "Tab")
        del self.events[:]
        xdotool("type", "--delay", "30", "Office")
        pump(0.5)
        # The other entries' events go on carrying what is typed.
        typed = "".join(data or "" for kind, _, data in self.events
                        if kind.startswith("object:text-changed:insert"))
        self.assertEqual(typed, "Office")
        xdotool("key", "Tab")
        self.assertTrue(wait_for(
            lambda: password.get_state_set().contains(Atspi.StateType.FOCUSED)))
        del self.events[:]
        xdotool("type", "--delay", "50", PASSPHRASE)
        pump(1.0)
        inserted = [data for kind, source, data in self.events
                    if kind.startswith("object:text-changed:insert") and source == password]
        # The screen reader still hears that each character was typed.
        self.assertEqual(len("".join(inserted)), len(PASSPHRASE), self.events)
        for kind, source, data in self.events:
            if source == password and data:
                self.assertEqual(set(data), {"*"}, f"{kind}: {data!r}")
            self.assertNotIn(PASSPHRASE[:3], data or "", kind)
        self.assertEqual(password.get_name(), "Password:")
        self.assertNotIn(PASSPHRASE[:3], text_of(password))
        self.assertTrue(set(text_of(password)) <= {"*"}, text_of(password))

    def test_4_the_printer_row_reads_its_chosen_entry(self):
        boxes = [a for a in descendants(self.top) if role(a) == "combo box"
                 and any(r.get_relation_type() == Atspi.RelationType.LABELLED_BY
                         and r.get_target(0).get_name() == "Printer:"
                         for r in a.get_relation_set())]
        self.assertEqual(len(boxes), 1, [a.get_name() for a in descendants(self.top)])
        row = boxes[0]
        # The recording library names no printer: the row offers the library's own.
        self.assertTrue(wait_for(lambda: text_of(row) == "USB"), text_of(row))
        self.assertEqual(row.get_name(), "USB")
        # The list the entry is chosen from stays its child.
        self.assertEqual(row.get_child_count(), 1)
        self.assertEqual(role(row.get_child_at_index(0)), "list")

    def test_5_status_line_says_how_the_send_ended(self):
        button = self.find("push button", "Set Wi-Fi")
        del self.events[:]
        button.do_action(0)
        status = wait_for(lambda: next(
            (a for a in descendants(self.top)
             if role(a) == "notification" and a.get_name().startswith("Sent to the printer at ")),
            None))
        self.assertIsNotNone(status, [a.get_name() for a in descendants(self.top)])
        self.assertTrue(wait_for(lambda: any(
            kind.startswith("object:property-change:accessible-name") and source == status
            for kind, source, _ in self.events)))
        # A notification that shows is what a screen reader speaks without the focus on
        # it: the start and the outcome each once.
        self.assertTrue(wait_for(lambda: sum(
            kind == "object:state-changed:showing" and source == status
            for kind, source, _ in self.events) == 2), self.events)
        # The focus, held by the status line while the button was disabled, is back.
        self.assertTrue(wait_for(
            lambda: button.get_state_set().contains(Atspi.StateType.FOCUSED)))
        with open(self.log, encoding="latin-1") as log:
            calls = log.read()
        self.assertIn("uniWrite", calls)
        for kind, _, data in self.events:
            self.assertNotIn(PASSPHRASE[:3], data or "", kind)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
