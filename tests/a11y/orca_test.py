#!/usr/bin/python3
"""The window as a blind technician hears it: Orca, the screen reader, reads the
program while the keyboard (xdotool) drives it, and what Orca speaks is read from its
debug file (every utterance is a "SPEECH OUTPUT" line there, whatever the speech
server makes of it; speech-dispatcher plays into libao's null driver).

The program runs beside the recording library, whose printer row offers "USB". In
English the technician tabs through the form, fills it, presses Space on Set Wi-Fi and
types on: Orca must speak each field, the printer chosen, "Sending…" and the outcome,
never the passphrase, and no key typed after the click may change a field. In Chinese
the empty-form box and the check box must be spoken with Chinese buttons, the focus
must come back to the field concerned, and the outcome is spoken in Chinese.

Run by orca_test.sh, inside namespaces and a D-Bus session of its own, on a virtual
display. usage: orca_test.py LANGUAGE PROGRAM WINDOW_MODULE RECORDING_LIBRARY
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "support"))
from atspi_tree import children, descendants, wait_for  # noqa: E402

HERE = os.path.dirname(os.path.realpath(__file__))
LANGUAGE = sys.argv[1]
PASSPHRASE = "Zq7#kWx9vB"
# Generous: Orca, the program and the bus share a loaded machine.
PATIENCE = 90.0
# The utterance (over several lines for a text of several; Orca indents the later
# ones), then maybe its voice's name, then the voice's settings.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\S+)? ?(?:\{|None)", re.DOTALL)
SENT_EN = re.compile(r"Sent to the printer at \d\d:\d\d:\d\d \(192\.168\.1\.100\)\.")
SENT_ZH = re.compile(r"已于 \d\d:\d\d:\d\d 发送到打印机（192\.168\.1\.100）。")


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)


class Orca:
    """Orca, started with its own settings folder and a debug file in `folder`."""

    def __init__(self, folder, environment):
        self.debug_file = os.path.join(folder, "orca-debug.out")
        home = os.environ["HOME"]
        # No sound card: speech-dispatcher plays into libao's null driver.
        write(os.path.join(home, ".libao"), "default_driver=null\n")
        write(os.path.join(os.environ["XDG_CONFIG_HOME"], "speech-dispatcher", "speechd.conf"),
              'AudioOutputMethod "libao"\n'
              'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
              'DefaultModule espeak-ng\n'
              f'LogDir "{folder}"\n')
        self.settings = os.path.join(folder, "orca-settings")
        os.makedirs(self.settings)
        self.log = open(os.path.join(folder, "orca.log"), "wb")
        # Orca itself, its debug file written line by line.
        self.process = subprocess.Popen(
            [sys.executable, os.path.join(HERE, "orca_line_buffered.py"), "--user-prefs",
             self.settings, "--debug-file", self.debug_file],
            env=environment, stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()

    def debug_text(self):
        try:
            with open(self.debug_file, encoding="utf-8", errors="replace") as file:
                return file.read()
        except FileNotFoundError:
            return ""

    def spoken(self):
        """Every utterance so far, in order."""
        return [re.sub(r"\s*\n\s*", " ", m.group(1))
                for m in SPOKEN.finditer(self.debug_text())]

    def wait_to_speak(self, pattern, since):
        """The first utterance after the first `since` ones that matches `pattern`, within
        PATIENCE seconds; None if none came."""
        expression = re.compile(pattern)
        end = time.monotonic() + PATIENCE
        while True:
            for utterance in self.spoken()[since:]:
                if expression.search(utterance):
                    return utterance
            if time.monotonic() > end or self.process.poll() is not None:
                return None
            time.sleep(0.1)


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True, stdin=subprocess.DEVNULL)


class OrcaTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp()
        language = {"en": "C.UTF-8", "zh": "zh_CN.UTF-8"}[LANGUAGE]
        environment = dict(os.environ, LANG=language, LANGUAGE="", LC_ALL="",
                           LC_MESSAGES="")
        for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "QT_ACCESSIBILITY"):
            environment.pop(name, None)
        # A window manager, which activates the window and tells Orca so.
        cls.window_manager = subprocess.Popen(
            ["openbox", "--sm-disable"], env=environment, stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        cls.orca = Orca(cls.folder, environment)
        started = cls.orca.wait_to_speak(r"Screen reader on|屏幕阅读器", 0)
        assert started is not None, "Orca never said it is on:\n" + "\n".join(cls.orca.spoken())

        program = os.path.join(cls.folder, "wifi-setting-tool")
        shutil.copy(sys.argv[2], program)
        shutil.copy(sys.argv[3], cls.folder)
        shutil.copy(sys.argv[4], os.path.join(cls.folder, "Tavrolink.dll"))
        cls.calls = os.path.join(cls.folder, "calls.log")
        cls.program_output = open(os.path.join(cls.folder, "program.log"), "wb")
        cls.heard = len(cls.orca.spoken())
        cls.process = subprocess.Popen(
            [program], stdin=subprocess.DEVNULL, stdout=cls.program_output,
            stderr=cls.program_output,
            env=dict(environment, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                     TAVROLINK_FAKE_LOG=cls.calls))
        cls.window = subprocess.run(
            ["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(cls.process.pid)],
            check=True,
            capture_output=True, text=True, timeout=PATIENCE,
            stdin=subprocess.DEVNULL).stdout.split()[0]
        # The window manager may still be starting: asked again until it activates.
        end = time.monotonic() + PATIENCE
        while subprocess.run(["xdotool", "windowactivate", "--sync", cls.window],
                             stdin=subprocess.DEVNULL, capture_output=True,
                             timeout=PATIENCE).returncode != 0:
            assert time.monotonic() < end, "the window was never activated"
            time.sleep(0.2)

        Atspi.init()
        desktop = Atspi.get_desktop(0)
        app = wait_for(lambda: next(
            (a for a in children(desktop) if a is not None and a.get_name() == "wifi-setting-tool"),
            None), PATIENCE)
        assert app is not None, "the program never appeared on the accessibility bus"
        cls.top = wait_for(lambda: next(iter(children(app)), None), PATIENCE)

    @classmethod
    def tearDownClass(cls):
        cls.process.terminate()
        cls.process.wait(timeout=60)
        cls.program_output.close()
        cls.orca.stop()
        cls.window_manager.terminate()
        cls.window_manager.wait(timeout=60)
        if os.environ.get("ORCA_TEST_KEEP"):
            print("kept:", cls.folder)
        else:
            shutil.rmtree(cls.folder, ignore_errors=True)

    def fail_with_speech(self, message):
        self.fail(message + "\nOrca spoke:\n  " + "\n  ".join(self.orca.spoken()))

    def hear(self, pattern):
        """Waits for Orca to speak `pattern` after what was heard before; returns it."""
        utterance = self.orca.wait_to_speak(pattern, self.heard)
        if utterance is None:
            self.fail_with_speech(f"Orca never spoke {pattern!r}")
        return utterance

    def press(self, *keys, pattern):
        """Presses the keys and waits for Orca to speak `pattern` after them."""
        self.heard = len(self.orca.spoken())
        xdotool("key", "--delay", "120", *keys)
        return self.hear(pattern)

    def type(self, text):
        xdotool("type", "--delay", "60", text)

    def entries(self):
        """Every text field's role, name and text, in the tree's order."""
        return [(a.get_role_name(), a.get_name(), Atspi.Text.get_text(a, 0, -1))
                for a in descendants(self.top)
                if a.get_role_name() in ("text", "password text")]

    def focused(self):
        return next((a for a in descendants(self.top)
                     if a.get_state_set().contains(Atspi.StateType.FOCUSED)), None)

    def wait_for_focus(self, role_name, name):
        found = wait_for(lambda: (lambda a: a is not None and a.get_role_name() == role_name
                                  and a.get_name() == name)(self.focused()), PATIENCE)
        if not found:
            focused = self.focused()
            self.fail_with_speech(
                f"the focus is on {focused and (focused.get_role_name(), focused.get_name())}, "
                f"not on {role_name} {name!r}")

    def no_passphrase_spoken(self):
        for utterance in self.orca.spoken():
            for start in range(len(PASSPHRASE) - 2):
                self.assertNotIn(PASSPHRASE[start:start + 3], utterance)

    @unittest.skipUnless(LANGUAGE == "en", "the English window")
    def test_1_a_form_filled_by_keyboard_is_heard_and_sent(self):
        self.hear(r"IP:")
        self.press("Tab", pattern=r"Netmask:")
        self.press("Tab", pattern=r"Gateway:")
        self.press("Tab", pattern=r"SSID:")
        self.type("Office")
        # The first visit to the passphrase is spoken like the others.
        self.press("Tab", pattern=r"Password:")
        self.type(PASSPHRASE)
        self.press("Tab", pattern=r"Show")
        # Reaching the printer row says which printer gets the settings.
        printer = self.press("Tab", pattern=r"Printer:")
        if "USB" not in printer:
            self.hear(r"USB")
        self.press("Tab", pattern=r"Set Wi-Fi")
        before = self.entries()
        self.assertIn(("text", "IP:", "192.168.1.100"), before)

        self.heard = len(self.orca.spoken())
        # Space on the button, and at once a key as a technician types on.
        xdotool("key", "space", "7")
        self.hear("Sending\u2026")
        self.hear(SENT_EN.pattern)
        with open(self.calls, encoding="latin-1") as calls:
            self.assertIn("uniWrite", calls.read())
        # The focus is back on the button; another key there changes nothing either.
        self.wait_for_focus("push button", "Set Wi-Fi")
        xdotool("key", "--delay", "120", "8", "BackSpace")
        self.assertEqual(self.entries(), before)
        self.no_passphrase_spoken()

    @unittest.skipUnless(LANGUAGE == "zh", "the Chinese window")
    def test_2_boxes_speak_chinese_buttons_and_the_focus_returns(self):
        self.hear(r"IP 地址：")
        # The address emptied: the box asks for every item, with its Chinese button.
        xdotool("key", "--delay", "120", "ctrl+a", "BackSpace")
        self.press("shift+Tab", pattern=r"设置 Wi-Fi")
        box = self.press("space", pattern=r"请填写所有项目")
        spoken_box = " ".join(self.orca.spoken()[self.heard:])
        if "确定" not in spoken_box:
            self.hear(r"确定")
        self.assertNotRegex(spoken_box, r"\bOK\b", box)
        # Gone, it leaves the focus in the empty field.
        self.press("Return", pattern=r"IP 地址：")
        self.wait_for_focus("text", "IP 地址：")
        self.type("192.168.1.100")
        self.press("Tab", pattern=r"子网掩码：")
        self.press("Tab", pattern=r"网关：")
        xdotool("key", "ctrl+a")
        self.type("10.0.0.1")
        self.press("Tab", pattern=r"SSID：")
        self.type("Office")
        self.press("Tab", pattern=r"密码：")
        self.type(PASSPHRASE)
        self.press("Tab", pattern=r"显示")
        self.press("Tab", pattern=r"打印机：")
        self.press("Tab", pattern=r"设置 Wi-Fi")

        # The gateway outside the network: the check box, its buttons Chinese, No the
        # default.
        self.press("space", pattern=r"检查设置|仍要发送吗")
        self.hear(r"否")
        spoken_box = " ".join(self.orca.spoken()[self.heard:])
        self.assertNotRegex(spoken_box, r"\b(Yes|No)\b")
        # No puts the technician back in the field named.
        self.press("Escape", pattern=r"网关：")
        self.wait_for_focus("text", "网关：")
        xdotool("key", "ctrl+a")
        self.type("192.168.1.1")
        for _ in range(4):
            xdotool("key", "--delay", "150", "Tab")
        self.press("Tab", pattern=r"设置 Wi-Fi")
        before = self.entries()
        self.heard = len(self.orca.spoken())
        xdotool("key", "space", "7")
        self.hear(r"正在发送")
        self.hear(SENT_ZH.pattern)
        self.wait_for_focus("push button", "设置 Wi-Fi")
        self.assertEqual(self.entries(), before)
        self.no_passphrase_spoken()


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
