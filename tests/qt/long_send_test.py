#!/usr/bin/python3
"""The window with a driver library that stops answering, as a whole program.

Starts the program beside the recording library, whose first uniWrite takes 8 s and
whose second would take an hour (TAVROLINK_FAKE_WRITE_DELAY=8,3600), reads the window
over AT-SPI and closes it as a window manager would (tests/support/close_window.py):
the status line counts the seconds of a long send; a close asks whether to close
anyway; No keeps the window, which shows the late outcome; Yes ends the program at
once, with status 0 and nothing on standard error, while the driver's call is still
inside its hour. Run on a virtual display inside a private D-Bus session
(long_send_test.sh).

usage: long_send_test.py PROGRAM RECORDING_LIBRARY
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "support"))
from atspi_tree import children, descendants, pump, wait_for  # noqa: E402

HERE = os.path.dirname(os.path.realpath(__file__))
SENDING = "Sending\u2026"
QUESTION = (r"The printer has not finished taking the settings \(for {} s\)\. Close anyway\? "
            r"The settings may not have reached it\.")


class LongSendTest(unittest.TestCase):
    def setUp(self):
        Atspi.init()
        # What a screen reader is told of names and of notifications showing.
        self.told = []

        def record(event):
            data = event.any_data if isinstance(event.any_data, str) else None
            try:
                name = event.source.get_name()
            except gi.repository.GLib.Error:
                name = None
            self.told.append((event.type, data, name))

        self.listener = Atspi.EventListener.new(record)
        for kind in ("object:property-change:accessible-name", "object:state-changed:showing"):
            self.listener.register(kind)
        self.folder = tempfile.mkdtemp()
        program = os.path.join(self.folder, "wifi-setting-tool")
        shutil.copy(sys.argv[1], program)
        shutil.copy(sys.argv[2], self.folder)
        shutil.copy(sys.argv[3], os.path.join(self.folder, "Tavrolink.dll"))
        self.log = os.path.join(self.folder, "calls.log")
        self.out = open(os.path.join(self.folder, "out"), "wb")
        self.err = open(os.path.join(self.folder, "err"), "wb")
        environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                           QT_QPA_PLATFORM="xcb", TAVROLINK_FAKE_LOG=self.log,
                           TAVROLINK_FAKE_WRITE_DELAY="8,3600",
                           # Qt's own line about a missing one would be all of stderr.
                           XDG_RUNTIME_DIR=self.folder)
        environment.pop("QT_ACCESSIBILITY", None)
        self.process = subprocess.Popen([program], env=environment, stdout=self.out,
                                        stderr=self.err)
        desktop = Atspi.get_desktop(0)
        self.app = wait_for(lambda: next(
            (a for a in children(desktop) if a is not None and a.get_name() == "wifi-setting-tool"),
            None))
        self.assertIsNotNone(self.app, "the program never appeared on the accessibility bus")
        self.top = wait_for(lambda: next(iter(children(self.app)), None))
        self.window = subprocess.run(
            ["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Wi-Fi Setting Tool$"],
            check=True, capture_output=True, text=True, timeout=30).stdout.split()[0]

    def tearDown(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.out.close()
        self.err.close()
        shutil.rmtree(self.folder, ignore_errors=True)

    def find(self, role_name, name):
        return wait_for(lambda: next(
            (a for a in descendants(self.top)
             if a.get_role_name() == role_name and a.get_name() == name), None))

    def status(self):
        # The status line is a notification, whose news screen readers speak.
        found = [a.get_name() for a in descendants(self.top)
                 if a.get_role_name() == "notification"
                 and re.match(r"(Sending|Sent to|Not sent)", a.get_name())]
        return found[0] if found else ""

    def wait_for_status(self, pattern):
        self.assertTrue(wait_for(lambda: re.fullmatch(pattern, self.status())),
                        f"status {self.status()!r}, not {pattern!r}")
        return self.status()

    def calls(self):
        with open(self.log, encoding="latin-1") as log:
            return [line.split(" ")[0] for line in log.read().splitlines()]

    def close_and_answer(self, answer):
        """Closes the window as a window manager would; answers the question."""
        subprocess.run([sys.executable, os.path.join(HERE, "..", "support", "close_window.py"),
                        self.window], check=True)
        dialog = wait_for(lambda: next(
            (a for a in children(self.app)
             if a is not None and a.get_name() == "Still sending"), None))
        self.assertIsNotNone(dialog, "no question came")
        texts = [a.get_name() for a in descendants(dialog) if a.get_role_name() == "label"]
        button = next(a for a in descendants(dialog)
                      if a.get_role_name() == "push button" and a.get_name() == answer)
        button.do_action(0)
        return texts

    def click(self):
        self.find("push button", "Set Wi-Fi").do_action(0)

    def test_count_then_no_then_yes(self):
        ip = self.find("text", "IP:")
        xdotool = ["xdotool", "key", "--window", self.window]
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window], check=True)
        self.assertTrue(wait_for(lambda: ip.get_state_set().contains(Atspi.StateType.FOCUSED)))
        subprocess.run(xdotool + ["Tab", "Tab", "Tab"], check=True)
        subprocess.run(["xdotool", "type", "--delay", "30", "Net"], check=True)
        subprocess.run(xdotool + ["Tab"], check=True)
        subprocess.run(["xdotool", "type", "--delay", "30", "secret99"], check=True)

        # A write that takes 8 s: counted from 2 s on; a close then asks, and No
        # keeps the window, which shows the outcome when it comes.
        self.click()
        self.wait_for_status(SENDING + " 2 s")
        texts = self.close_and_answer("No")
        self.assertTrue(any(re.fullmatch(QUESTION.format(r"\d"), text) for text in texts), texts)
        self.wait_for_status(r"Sent to the printer at \d\d:\d\d:\d\d \(192\.168\.1\.100\)\.")
        # The count that moves each second is told to no screen reader, though the
        # status line had the focus: only "Sending…" and the outcome are.
        pump(0.5)
        counted = re.compile(SENDING + r" \d+ s")
        self.assertFalse([told for told in self.told
                          if any(counted.fullmatch(text or "") for text in told[1:])],
                         self.told)
        self.assertTrue([told for told in self.told if told[0] == "object:state-changed:showing"
                         and (told[2] or "").startswith("Sent to the printer at ")], self.told)
        self.assertIsNone(self.process.poll())
        self.assertEqual(self.calls(), ["uniOpenUsb", "uniWrite-delay", "uniWrite", "uniClose"])

        # The next printer of a row, and a write that would take an hour: Yes ends the
        # program at once, its call still inside that hour.
        Atspi.EditableText.set_text_contents(ip, "192.168.1.101")
        self.assertTrue(wait_for(lambda: Atspi.Text.get_text(ip, 0, -1) == "192.168.1.101"))
        self.click()
        self.wait_for_status(SENDING + " 2 s")
        self.wait_for_status(SENDING + r" ([3-9]|\d\d+) s")
        self.close_and_answer("Yes")
        self.assertEqual(self.process.wait(timeout=600), 0)
        self.assertEqual(self.calls()[4:], ["uniOpenUsb", "uniWrite-delay"])
        self.out.flush()
        with open(os.path.join(self.folder, "out"), "rb") as out:
            # The second cycle's diagnostic lines are there: flushed before the end.
            self.assertEqual(out.read().count(b"Printer husb:  7\n"), 2)
        with open(os.path.join(self.folder, "err"), "rb") as err:
            # No sanitizer report, no crash, nothing at all.
            self.assertEqual(err.read(), b"")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
