#!/usr/bin/env python3
"""The passphrase typed at a real terminal with --password-stdin: the program runs as a
shell's foreground job on a pseudo-terminal of its own (a session of its own, whatever
terminal or none the test runs under), standard input and standard error on the
terminal, standard output in a file, beside the recording driver library. The prompt
shows, nothing typed is echoed, the passphrase reaches the library as typed, and the
terminal's settings are back after the end, after Ctrl+C, after a SIGTERM, and while the
program is stopped by Ctrl+Z (hidden again once it goes on).

usage: passphrase_prompt_test.py PROGRAM COMMAND_LINE_MODULE RECORDING_LIBRARY
"""
import fcntl
import os
import select
import shutil
import signal
import sys
import tempfile
import termios
import time

# Waits poll for what they wait for; the limit is only there so that a broken program
# fails the test instead of holding it.
LIMIT = 120
PROMPT = b"Passphrase for Shop: "


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class TerminalJob:
    """The program as the foreground job of a session leader that stays, as under a
    shell: its process group is no orphan, so Ctrl+Z stops it."""

    def __init__(self, command, environment, output):
        self.master, self.slave = os.openpty()
        self.settings_before = termios.tcgetattr(self.slave)
        self.transcript = b""
        reports_read, reports_write = os.pipe()
        go_read, go_write = os.pipe()
        leader = os.fork()
        if leader == 0:
            try:
                os.setsid()
                fcntl.ioctl(self.slave, termios.TIOCSCTTY, 0)
                job = os.fork()
                if job == 0:
                    try:
                        os.setpgid(0, 0)
                        # In the foreground before the program touches the terminal.
                        os.read(go_read, 1)
                        os.dup2(self.slave, 0)
                        os.dup2(self.slave, 2)
                        os.dup2(os.open(output, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600), 1)
                        os.execve(command[0], command, environment)
                    finally:
                        os._exit(127)
                os.setpgid(job, job)
                os.tcsetpgrp(self.slave, job)
                os.write(go_write, b"x")
                os.write(reports_write, b"job %d\n" % job)
                while True:
                    _, status = os.waitpid(job, os.WUNTRACED)
                    if os.WIFSTOPPED(status):
                        os.write(reports_write, b"stopped\n")
                        continue
                    os.write(reports_write, b"ended %d\n" % os.waitstatus_to_exitcode(status))
                    break
            finally:
                os._exit(0)
        self.leader = leader
        os.close(reports_write)
        self.reports = reports_read
        self.pending = b""
        self.job = int(self.next_report().split()[1])

    def next_report(self):
        deadline = time.monotonic() + LIMIT
        while b"\n" not in self.pending:
            left = deadline - time.monotonic()
            check(left > 0, "the job did not report in time; the terminal shows %r" %
                  self.transcript)
            ready, _, _ = select.select([self.reports, self.master], [], [], min(left, 0.2))
            if self.master in ready:
                self.read_terminal()
            if self.reports in ready:
                data = os.read(self.reports, 100)
                check(data, "the leader ended without a report")
                self.pending += data
        line, self.pending = self.pending.split(b"\n", 1)
        return line.decode()

    def read_terminal(self):
        try:
            self.transcript += os.read(self.master, 4096)
        except OSError:
            pass

    def wait_for_output(self, text):
        deadline = time.monotonic() + LIMIT
        while text not in self.transcript:
            left = deadline - time.monotonic()
            check(left > 0, "no %r on the terminal: %r" % (text, self.transcript))
            if select.select([self.master], [], [], min(left, 0.2))[0]:
                self.read_terminal()

    def wait_for_echo(self, on):
        deadline = time.monotonic() + LIMIT
        while self.echoes() != on:
            check(time.monotonic() < deadline, "the echo did not turn %s" % ("on" if on else "off"))
            time.sleep(0.01)

    def echoes(self):
        return bool(termios.tcgetattr(self.slave)[3] & termios.ECHO)

    def settings(self):
        return termios.tcgetattr(self.slave)

    def type(self, data):
        os.write(self.master, data)

    def end(self):
        """The job's exit status (negative: the signal that ended it)."""
        while True:
            report = self.next_report()
            if report.startswith("ended "):
                os.waitpid(self.leader, 0)
                # What the program wrote last.
                while select.select([self.master], [], [], 0.1)[0]:
                    before = len(self.transcript)
                    self.read_terminal()
                    if len(self.transcript) == before:
                        break
                return int(report.split()[1])
            check(report == "stopped", "unexpected report " + report)

    def close(self):
        os.close(self.master)
        os.close(self.slave)
        os.close(self.reports)


def main():
    program, command_line_module, library = sys.argv[1:4]
    work = tempfile.mkdtemp()
    failures = 0
    try:
        for path, name in ((program, "wifi-setting-tool"),
                           (command_line_module, os.path.basename(command_line_module)),
                           (library, "Tavrolink.dll")):
            shutil.copy(path, os.path.join(work, name))
        log = os.path.join(work, "calls.log")
        mark = os.path.join(work, "loaded")
        output = os.path.join(work, "out")
        environment = {key: value for key, value in os.environ.items()
                       if key not in ("DISPLAY", "WAYLAND_DISPLAY", "TERM")}
        environment.update(TAVROLINK_FAKE_LOG=log, TAVROLINK_FAKE_LOAD_MARK=mark, TERM="xterm")
        command = [os.path.join(work, "wifi-setting-tool"), "--ssid", "Shop", "--password-stdin"]
        block = (b'WLAN SSID "Shop"\r\nWLAN WPA "secret99"\r\n'
                 b'WLAN IP "192.168.1.100","255.255.255.0","192.168.1.1"\r\n')

        def start():
            for path in (log, mark):
                if os.path.exists(path):
                    os.remove(path)
            return TerminalJob(command, environment, output)

        def read(path):
            with open(path, "rb") as file:
                return file.read()

        def sent_as_typed(job):
            check(os.path.exists(log), "the library saw nothing")
            check(("bytes=" + (block + b"\0").hex() + " ").encode() in read(log),
                  "the library did not get the passphrase as typed: %r" % read(log))
            check(b"USB: Sent to the printer at " in read(output),
                  "no result line: %r" % read(output))

        def nothing_shown(job, typed):
            check(typed not in job.transcript, "the terminal showed %r: %r" % (typed, job.transcript))
            check(typed not in read(output), "standard output holds %r" % typed)

        def case(name, body):
            nonlocal failures
            job = start()
            try:
                body(job)
                print("ok: " + name)
            except Failure as failure:
                failures += 1
                print("FAIL: %s: %s" % (name, failure))
            finally:
                if job.job:
                    try:
                        os.killpg(job.job, signal.SIGKILL)
                    except ProcessLookupError:
                        pass
                job.close()

        def typed_unseen(job):
            job.wait_for_output(PROMPT)
            check(not job.echoes(), "the terminal echoes while the prompt waits")
            job.type(b"secret99\r")
            status = job.end()
            check(status == 0, "exit status %d; %r" % (status, job.transcript))
            nothing_shown(job, b"secret99")
            check(job.settings() == job.settings_before, "the terminal's settings changed")
            sent_as_typed(job)
            # The prompt, then the line end typed, on standard error alone.
            check(job.transcript.startswith(PROMPT + b"\r\n"), repr(job.transcript))

        def interrupted(job):
            job.wait_for_output(PROMPT)
            job.type(b"sec")
            job.type(b"\x03")
            status = job.end()
            check(status == -signal.SIGINT, "exit status %d, not the end by SIGINT" % status)
            check(job.settings() == job.settings_before, "the terminal's settings stayed changed")
            nothing_shown(job, b"sec")
            check(not os.path.exists(mark), "the library was loaded")

        def terminated(job):
            job.wait_for_output(PROMPT)
            os.kill(job.job, signal.SIGTERM)
            status = job.end()
            check(status == -signal.SIGTERM, "exit status %d, not the end by SIGTERM" % status)
            check(job.settings() == job.settings_before, "the terminal's settings stayed changed")
            check(not os.path.exists(mark), "the library was loaded")

        def stopped_and_continued(job):
            job.wait_for_output(PROMPT)
            job.type(b"\x1a")
            check(job.next_report() == "stopped", "Ctrl+Z did not stop the program")
            check(job.settings() == job.settings_before,
                  "the terminal's settings are not back while the program is stopped")
            os.kill(job.job, signal.SIGCONT)
            job.wait_for_echo(False)
            job.type(b"secret99\r")
            status = job.end()
            check(status == 0, "exit status %d; %r" % (status, job.transcript))
            nothing_shown(job, b"secret99")
            check(job.settings() == job.settings_before, "the terminal's settings changed")
            sent_as_typed(job)

        case("typed at the terminal: prompt, no echo, sent as typed, the terminal as before",
             typed_unseen)
        case("Ctrl+C at the prompt: the terminal as before, nothing sent", interrupted)
        case("SIGTERM at the prompt: the terminal as before, nothing sent", terminated)
        case("Ctrl+Z at the prompt: the terminal as before while stopped, hidden again after",
             stopped_and_continued)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    sys.exit(1 if failures else 0)


main()
