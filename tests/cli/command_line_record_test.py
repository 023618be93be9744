#!/usr/bin/env python3
"""The real program's --record FILE, read back with Python's own CSV reader: the
header once across runs, an SSID with a comma, a quote and Chinese characters as it
was given, a formula made harmless, no passphrase anywhere in the file, a printer not
sent and the printers after a driver library that did not return, and a file that
cannot be written refused before the library is even loaded.

usage: command_line_record_test.py PROGRAM COMMAND_LINE_MODULE RECORDING_LIBRARY
                                   DEVICE_RECORDING_LIBRARY
"""
import csv
import io
import os
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

PROGRAM, COMMAND_LINE_MODULE, LIBRARY, DEVICE_LIBRARY = sys.argv[1:5]
PASSPHRASE = "Tr0ub4dor&3-horse"
HEADER = ["time", "device", "printer", "serial number", "IP address", "netmask", "gateway",
          "SSID", "result", "reason", "network"]
TIME = re.compile(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d")


def install(folder, library):
    os.makedirs(folder)
    shutil.copy(PROGRAM, os.path.join(folder, "wifi-setting-tool"))
    shutil.copy(COMMAND_LINE_MODULE, folder)
    shutil.copy(library, os.path.join(folder, "Tavrolink.dll"))
    return os.path.join(folder, "wifi-setting-tool")


class RecordTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="command_line_record_test-")
        self.program = install(os.path.join(self.work, "one"), LIBRARY)
        self.row_program = install(os.path.join(self.work, "row"), DEVICE_LIBRARY)
        self.record = os.path.join(self.work, "record.csv")
        self.load_mark = os.path.join(self.work, "loaded")
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("DISPLAY", "WAYLAND_DISPLAY", "TERM")}
        self.env["TAVROLINK_FAKE_LOG"] = os.path.join(self.work, "calls.log")
        self.env["TAVROLINK_FAKE_LOAD_MARK"] = self.load_mark

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def run_program(self, arguments, program=None, env=None):
        if os.path.exists(self.load_mark):
            os.remove(self.load_mark)
        return subprocess.run([program or self.program, "--password-stdin", *arguments],
                              input=(PASSPHRASE + "\n").encode(), capture_output=True,
                              env={**self.env, **(env or {})})

    def read_record(self):
        with open(self.record, "rb") as file:
            data = file.read()
        self.assertNotIn(PASSPHRASE.encode(), data)
        self.assertNotIn(b"Tr0ub4dor", data)
        # Every line ends in CR LF; no bare line feed outside a quoted field here.
        self.assertTrue(data.endswith(b"\r\n"), data)
        self.assertEqual(data.count(b"\n"), data.count(b"\r\n"), data)
        return list(csv.reader(io.StringIO(data.decode("utf-8"), newline="")))

    def test_header_once_and_the_values_as_given(self):
        ssid = 'Shop, "east" 王伟的网络'
        # A quote in the SSID is sent only when forced.
        first = self.run_program(["--ssid", ssid, "--force", "--record", self.record])
        self.assertEqual(first.returncode, 0, first.stderr)
        second = self.run_program(["--ssid", "=HYPERLINK(1,2)", "--ip", "192.168.1.101",
                                   "--record", self.record])
        self.assertEqual(second.returncode, 0, second.stderr)
        rows = self.read_record()
        self.assertEqual(rows[0], HEADER)
        self.assertEqual(len(rows), 3, rows)
        for row in rows[1:]:
            self.assertEqual(len(row), len(HEADER), row)
            self.assertRegex(row[0], TIME)
            # The printer the library finds: no --device, no name the list gives.
            self.assertEqual(row[1:4], ["", "", ""])
            self.assertEqual(row[5:7], ["255.255.255.0", "192.168.1.1"])
            self.assertEqual(row[8:], ["sent", "", "not watched: no --wait"])
        self.assertEqual(rows[1][4], "192.168.1.100")
        self.assertEqual(rows[1][7], ssid)
        self.assertEqual(rows[2][4], "192.168.1.101")
        self.assertEqual(rows[2][7], "'=HYPERLINK(1,2)")

    def test_a_printer_that_did_not_take_the_settings(self):
        result = self.run_program(["--ssid", "Shop", "--record", self.record],
                                  env={"TAVROLINK_FAKE_WRITE_RESULT": "0"})
        self.assertEqual(result.returncode, 1, result.stderr)
        rows = self.read_record()
        self.assertEqual(len(rows), 2, rows)
        self.assertEqual(rows[1][8:], [
            "not sent",
            "the printer did not take the settings (is it connected and switched on?)",
            "not watched: not sent"])

    def test_printers_after_a_library_that_did_not_return(self):
        nodes = [os.path.join(self.work, name) for name in ("lp0", "lp1", "lp2")]
        devices = [argument for node in nodes for argument in ("--device", node)]
        result = self.run_program(
            ["--ssid", "Shop", "--timeout", "2", "--ip", "192.168.1.100", "--consecutive",
             "--record", self.record, *devices], program=self.row_program,
            env={"TAVROLINK_FAKE_WRITE_DELAY": "0,3600",
                 "TAVROLINK_TEST_PRINTER_NODES": ":".join(nodes)})
        self.assertEqual(result.returncode, 1, result.stderr)
        rows = self.read_record()
        self.assertEqual([row[1] for row in rows[1:]], nodes, rows)
        self.assertEqual([row[4] for row in rows[1:]],
                         ["192.168.1.100", "192.168.1.101", "192.168.1.102"])
        self.assertEqual(rows[1][8:], ["sent", "", "not watched: no --wait"])
        self.assertEqual(rows[2][8:], [
            "not sent", "the driver library did not return within 2 s", "not watched: not sent"])
        self.assertEqual(rows[3][8:], [
            "not sent", "not tried, since the driver library did not return for " + nodes[1],
            "not watched: not sent"])

    def test_a_library_slow_to_load_is_given_up_within_the_timeout(self):
        # Naming the printers for the record loads no library: the load comes with the
        # send, and --timeout bounds it.
        result = self.run_program(["--ssid", "Shop", "--timeout", "2", "--record", self.record],
                                  env={"TAVROLINK_FAKE_LOAD_DELAY": "30"})
        self.assertEqual(result.returncode, 1, result.stderr)
        rows = self.read_record()
        self.assertEqual(len(rows), 2, rows)
        self.assertEqual(rows[1][8:], [
            "not sent", "the driver library did not return within 2 s", "not watched: not sent"])

    def test_a_line_that_does_not_fit_ends_the_run_with_status_4(self):
        # A file size limit (SIGXFSZ ignored, so that the write fails with EFBIG) stands
        # for a disk that fills up during the row: the first printer's line fits, the
        # second's only in part.
        nodes = [os.path.join(self.work, name) for name in ("lp0", "lp1")]
        arguments = ["--ssid", "Shop", "--ip", "192.168.1.100", "--consecutive",
                     "--record", self.record,
                     *[argument for node in nodes for argument in ("--device", node)]]
        env = {"TAVROLINK_TEST_PRINTER_NODES": ":".join(nodes), "TAVROLINK_FAKE_LOG": ""}
        whole = self.run_program(arguments, program=self.row_program, env=env)
        self.assertEqual(whole.returncode, 0, whole.stderr)
        with open(self.record, "rb") as file:
            lines = file.read().splitlines(keepends=True)
        os.remove(self.record)
        limit = len(lines[0]) + len(lines[1]) + len(lines[2]) // 2

        def limited():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

        if os.path.exists(self.load_mark):
            os.remove(self.load_mark)
        result = subprocess.run([self.row_program, "--password-stdin", *arguments],
                                input=(PASSPHRASE + "\n").encode(), capture_output=True,
                                env={**self.env, **env}, preexec_fn=limited)
        self.assertEqual(result.returncode, 5, result.stderr)
        self.assertIn(f"wifi-setting-tool: the record of 192.168.1.101 could not be written to "
                      f"'{self.record}': File too large\n", result.stderr.decode())
        self.assertEqual(result.stdout.decode().count("Sent to the printer"), 2, result.stdout)
        rows = self.read_record()
        self.assertEqual(len(rows), 2, rows)
        self.assertEqual([rows[1][1], rows[1][4]], [nodes[0], "192.168.1.100"])

    def test_a_file_that_cannot_be_written_is_refused_before_any_send(self):
        pipe = os.path.join(self.work, "pipe")
        os.mkfifo(pipe)
        cases = [
            (self.work, "it is a folder"),
            (os.path.join(self.work, "missing", "record.csv"), "No such file or directory"),
            (pipe, "it is a pipe, not a file"),
            ("/dev/null", "it is a device, not a file"),
            # Root may not write it either; where /sys is mounted read-only, the mount
            # refuses first.
            ("/sys/kernel/uevent_seqnum", ("Permission denied", "Read-only file system")),
        ]
        for path, why in cases:
            with self.subTest(path=path):
                result = self.run_program(["--ssid", "Shop", "--record", path])
                self.assertEqual(result.returncode, 2, result.stderr)
                reasons = why if isinstance(why, tuple) else (why,)
                self.assertIn(result.stderr.decode(), [
                    f"wifi-setting-tool: cannot write the record to '{path}': {reason}; nothing "
                    "was sent\n" for reason in reasons])
                self.assertFalse(os.path.exists(self.load_mark), "the library was loaded")
                self.assertEqual(result.stdout, b"")
        self.assertFalse(os.path.exists(os.path.join(self.work, "missing")))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
