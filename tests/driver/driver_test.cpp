// Our Linux driver library, loaded at run time as the program loads it, against real
// pseudo-terminals, FIFOs and files.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "devices/serial_speeds.hpp"
#include "kernel_objects.hpp"
#include "printing/driver_library.hpp"
#include "printing/shared_library.hpp"

using namespace std::chrono_literals;
using namespace std::string_literals;

namespace {

class DriverTest : public testing::Test {
  protected:
    void SetUp() override { unsetenv("TAVROLINK_TEST_PRINTER_NODES"); }
    void TearDown() override { unsetenv("TAVROLINK_TEST_PRINTER_NODES"); }

    // The length comes from size(), not from a terminator, so zero bytes inside the payload are
    // sent too. The result is the library's own count of bytes taken, with 0 for a write that
    // failed.
    std::int32_t write(std::int32_t handle, const std::string& bytes) const {
        return driver.uniWrite(handle, bytes.data(), static_cast<std::int32_t>(bytes.size()));
    }

    // The words uniLastError gives for this thread's latest call.
    std::string problem() const { return driver.uniLastError().value_or("(no uniLastError)"); }

    // The functions are members of this object and uniLastError returns an optional, which is why
    // problem() has words to fall back on.
    const DriverLibrary driver{REAL_DRIVER_PATH};
};

// The s suffix matters: "\x00"s is one byte long, while the same literal turned into a string from
// a plain pointer would be empty. A terminal left in its usual mode would send "\n" on as "\r\n".
// The last entry, 100000 bytes, is more than the 65536 a Linux pipe holds by default, so it cannot
// go out in one piece before somebody reads.
const std::string payloads[] = {
    "\x00"s,
    "\n"s,
    "\r\n"s,
    "\x11\x13"s,  // XON, XOFF: not flow control here
    "\xff\xfe\x00\x7f\x03\x04\x1a"s,
    "WLAN SSID \"x\"\r\nWLAN WPA \"y\"\r\nWLAN IP \"1\",\"2\",\"3\"\r\n\0"s,
    std::string(100000, '\x55'),
};

TEST_F(DriverTest, SerialPortReceivesEveryByteUnchanged) {
    for (const std::string& payload : payloads) {
        PseudoTerminal port;
        const std::int32_t handle = driver.uniOpenCom(port.slave_path().c_str(), 115200);
        ASSERT_GT(handle, 0);
        // The reader has to be at work before the write starts, because the largest payload does
        // not fit in the terminal's buffer and needs draining while it is being sent.
        auto received = port.read_meanwhile(payload.size());
        EXPECT_EQ(write(handle, payload), static_cast<std::int32_t>(payload.size()));
        // A pseudo-terminal shows no modem lines, so nothing is noted of its far end.
        EXPECT_EQ(problem(), "");
        // Compared inside EXPECT_TRUE so that a mismatch prints the payload's size and not 100000
        // raw bytes.
        EXPECT_TRUE(received.get() == payload) << "payload of " << payload.size() << " bytes";
        EXPECT_EQ(driver.uniClose(handle), 1);
    }
}

// Line settings belong to the terminal and not to a descriptor, so what the library sets through
// its own descriptor can be read back through port.slave(). The state before the first open is
// compared with the state after the last close.
TEST_F(DriverTest, SerialPortIsRaw8N1WithoutFlowControlAndRestoredOnClose) {
    PseudoTerminal port;
    termios before{};
    tcgetattr(port.slave(), &before);
    // The port must start in line mode. If it were raw already, the checks after the loop could
    // not tell a restored port from one left as the library had set it.
    ASSERT_NE(before.c_lflag & ICANON, 0u);

    // cfgetospeed returns a B constant and not the number of bits per second, so each rate is
    // paired with the constant expected for it.
    for (const auto& [rate, code] :
         {std::pair{19200, B19200}, std::pair{9600, B9600}, std::pair{4000000, B4000000}}) {
        const std::int32_t handle = driver.uniOpenCom(port.slave_path().c_str(), rate);
        ASSERT_GT(handle, 0);
        termios now{};
        tcgetattr(port.slave(), &now);
        EXPECT_EQ(now.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        // No parity, one stop bit and no RTS/CTS handshake. With HUPCL clear, the last close does
        // not drop the modem lines.
        EXPECT_EQ(now.c_cflag & (PARENB | CSTOPB | CRTSCTS | HUPCL), 0u);
        // CLOCAL makes the port ignore the modem lines, so an open need not wait for a carrier;
        // CREAD turns the receiver on.
        EXPECT_EQ(now.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
        // Besides software flow control, this rules out the two input flags that would alter
        // bytes: ICRNL turns a carriage return into a newline and ISTRIP cuts the eighth bit.
        EXPECT_EQ(now.c_iflag & (IXON | IXOFF | IXANY | ICRNL | ISTRIP), 0u);
        EXPECT_EQ(now.c_oflag & OPOST, 0u);
        EXPECT_EQ(now.c_lflag & (ICANON | ECHO | ISIG), 0u);
        EXPECT_EQ(cfgetospeed(&now), code);
        EXPECT_EQ(driver.uniClose(handle), 1);
    }
    termios after{};
    tcgetattr(port.slave(), &after);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
}

TEST_F(DriverTest, UnsupportedRateIsRefusedByName) {
    PseudoTerminal port;
    // 12345 has no B constant. The refusal has to repeat the number, so that a user sees which
    // speed was wrong.
    EXPECT_EQ(driver.uniOpenCom(port.slave_path().c_str(), 12345), -1);
    EXPECT_NE(problem().find("unsupported serial speed 12345"), std::string::npos) << problem();
}

// The command line takes these speeds before anything is sent: each must open.
TEST_F(DriverTest, EveryStandardSpeedTheCommandLineTakesOpens) {
    PseudoTerminal port;
    for (const std::int32_t speed : standard_serial_speeds) {
        // Each speed gets its own open and close, because a port still held would refuse the next
        // open. The check after it does not end the test, so one run reports every speed that
        // fails.
        const std::int32_t handle = driver.uniOpenCom(port.slave_path().c_str(), speed);
        EXPECT_GT(handle, 0) << speed << ": " << problem();
        EXPECT_EQ(driver.uniClose(handle), 1) << speed;
    }
}

TEST_F(DriverTest, SecondOpenOfAHeldPortIsRefused) {
    PseudoTerminal port;
    const std::int32_t first = driver.uniOpenCom(port.slave_path().c_str(), 19200);
    ASSERT_GT(first, 0);
    // The refusal holds even for a second open from the same process, and it must leave the first
    // handle usable: closing that one still returns 1.
    EXPECT_EQ(driver.uniOpenCom(port.slave_path().c_str(), 19200), -1);
    EXPECT_NE(problem().find("is in use by another program"), std::string::npos) << problem();
    EXPECT_EQ(driver.uniClose(first), 1);
    // Released: the port opens again.
    const std::int32_t again = driver.uniOpenCom(port.slave_path().c_str(), 19200);
    EXPECT_GT(again, 0);
    driver.uniClose(again);
}

// The settings of a terminal cannot be changed from a background process group
// that is orphaned (EIO): a real way to make the open fail after the port was made
// exclusive. The port must then be left open to others.
TEST_F(DriverTest, FailedSerialOpenLeavesThePortOpenToOthers) {
    // Three processes below the test set up the failure. The leader owns a session with the port
    // as its terminal, the middle one makes a background group, and the opener in that group calls
    // the library. The middle one then exits, which orphans the group. Exit codes carry the result
    // up to the leader and from there to the test.
    PseudoTerminal port;
    // The last part of the test opens the port as user 65534, who needs permission on the node;
    // otherwise that open would fail for a reason unrelated to exclusive use.
    ASSERT_EQ(chmod(port.slave_path().c_str(), 0666), 0);
    // `go` lets the open start; `result` brings its outcome back. Each process closes
    // the ends it does not use, so that a reader sees the end of the pipe as soon as
    // the writer has ended, whatever ended it.
    int go[2];
    int result[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(result), 0);
    // Captured before the fork, so that the children inherit the redirected stream and the
    // opener's words can be read here.
    CapturedStderr err;
    const pid_t leader = fork();
    ASSERT_GE(leader, 0);
    if (leader == 0) {
        // Never left behind by a test that was ended.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // A session whose controlling terminal is the port.
        setsid();
        // Opened without O_NOCTTY, because here the port is meant to become the controlling
        // terminal. setsid has to come first: only a session leader without a terminal can take
        // one.
        const int tty = ::open(port.slave_path().c_str(), O_RDWR);
        if (tty < 0 || ioctl(tty, TIOCSCTTY, 0) != 0) {
            _exit(2);
        }
        const pid_t middle = fork();
        if (middle < 0) {
            _exit(5);
        }
        if (middle == 0) {
            // A background group of its own in the session.
            setpgid(0, 0);
            const pid_t opener = fork();
            if (opener == 0) {
                ::close(go[1]);
                ::close(result[0]);
                char byte = 0;
                // A read of 0 bytes means the leader ended before giving the signal. It can be
                // seen only because the opener has closed its own copy of go[1]; with that copy
                // open, it would wait for itself.
                if (::read(go[0], &byte, 1) != 1) {
                    _exit(0);
                }
                const char outcome =
                    driver.uniOpenCom(port.slave_path().c_str(), 19200) == -1 ? 'F' : 'S';
                // The words go out before the outcome byte. The leader exits once it has that
                // byte, and the test then reads the captured text, so words written later could be
                // missed. They are fetched in this process because the library's state after the
                // call lives here.
                const std::string words = driver.uniLastError().value_or("") + "\n";
                (void)!::write(STDERR_FILENO, words.data(), words.size());
                (void)!::write(result[1], &outcome, 1);
            }
            // Reached by both processes: the middle one exits with 0 after a successful fork or 5
            // after a failed one, and the opener, whose own value is 0, exits with 0 once it has
            // reported.
            _exit(opener < 0 ? 5 : 0);
        }
        ::close(go[0]);
        ::close(result[1]);
        // Once `middle` is reaped, no process of its group has a parent in the session:
        // the group is orphaned, and the terminal refuses it instead of stopping it
        // with SIGTTOU.
        int status = 0;
        if (waitpid(middle, &status, 0) != middle || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            _exit(5);
        }
        (void)!::write(go[1], "g", 1);
        // The open takes milliseconds; a group stopped after all is ended, and said so.
        pollfd answer{result[0], POLLIN, 0};
        if (poll(&answer, 1, 60000) != 1) {
            // The negative number addresses the whole group. setpgid(0, 0) gave it the pid of
            // `middle`, and it keeps that number after `middle` is reaped, as long as the opener
            // is still in it.
            kill(-middle, SIGKILL);
            _exit(6);
        }
        char outcome = 0;
        // poll also returns when the last write end closes. The read then gives 0 bytes, which
        // becomes exit code 4, while 'F', the failure wanted here, becomes 0.
        const ssize_t got = ::read(result[0], &outcome, 1);
        _exit(got != 1 ? 4 : outcome == 'F' ? 0 : 3);
    }
    // The test process holds copies of all four ends. If it kept result[1], an opener that died
    // silently would leave the leader waiting out the full 60000 ms instead of seeing the end of
    // the pipe.
    for (const int end : {go[0], go[1], result[0], result[1]}) {
        ::close(end);
    }
    int status = 0;
    ASSERT_EQ(waitpid(leader, &status, 0), leader);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status << ": " << err.text();
    ASSERT_EQ(WEXITSTATUS(status), 0)
        << "2: no session with the port as its terminal; 3: the open did not fail; 4: the "
           "opener ended without an outcome; 5: a process could not be started; 6: the open "
           "did not end. "
        << err.text();
    EXPECT_NE(err.text().find("cannot change the settings of " + port.slave_path()),
              std::string::npos)
        << err.text();

    // Root passes TIOCEXCL, so an ordinary user tries.
    const pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        // The group is changed first, because a process that has given up root may no longer
        // change it.
        if (setgid(65534) != 0 || setuid(65534) != 0) {
            _exit(2);
        }
        const int fd = ::open(port.slave_path().c_str(), O_RDWR | O_NOCTTY);
        // 0 means the port opened, 3 that it was still exclusive, and 4 any other error, so the
        // check below can tell a leftover exclusive setting from an unrelated failure.
        _exit(fd >= 0 ? 0 : errno == EBUSY ? 3 : 4);
    }
    waitpid(other, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: EBUSY, the port was left exclusive";
}

// A library speaks through its results and uniLastError: whatever fails, it writes
// nothing to the streams of the program that loaded it.
TEST_F(DriverTest, FailuresWriteNothingToTheProgramsStreams) {
    CapturedStderr err;
    PseudoTerminal port;
    TemporaryFolder folder;
    const auto plain = folder.path() / "plain";
    std::fclose(std::fopen(plain.c_str(), "w"));
    // The calls differ in what failure looks like: the opens return -1, while write and close
    // return 0. Hence the loop accepts anything up to 0 and relies on uniLastError for the proof
    // that something went wrong.
    const std::function<std::int32_t()> failing_calls[] = {
        [&] { return driver.uniOpenCom(port.slave_path().c_str(), 12345); },
        [&] { return driver.uniOpenCom(plain.c_str(), 19200); },
        [&] { return driver.uniOpenCom("COM0", 19200); },
        [&] { return driver.uniOpenUsbDevice((folder.path() / "missing").c_str()); },
        [&] { return driver.uniOpenUsbDevice(""); },
        [&] { return write(-1, "x"); },
        [&] { return driver.uniClose(-1); },
        [&] {
            // The variable is set inside the last entry, so it is not yet in force when the
            // earlier uniOpenUsbDevice call tries the same missing path.
            setenv("TAVROLINK_TEST_PRINTER_NODES", (folder.path() / "missing").c_str(), 1);
            return driver.uniOpenUsb();
        },
    };
    for (const auto& call : failing_calls) {
        EXPECT_LE(call(), 0);
        EXPECT_NE(problem(), "");
    }
    EXPECT_EQ(err.text(), "");
}

TEST_F(DriverTest, FailureWithAStandardErrorWithoutReaderEndsNoProgram) {
    // Run in a child because a signal would end the process: the parent can then report it as a
    // failed check, and the replaced standard error stays out of the test program.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int ends[2];
        // After dup2 the write end lives on as standard error. Closing both original descriptors
        // then leaves a pipe without a reader, where a single write would raise SIGPIPE.
        if (pipe(ends) != 0 || dup2(ends[1], STDERR_FILENO) < 0) {
            _exit(2);
        }
        ::close(ends[0]);
        ::close(ends[1]);
        // An ignored SIGPIPE is inherited across fork and would hide the very thing tested, so the
        // default action, ending the process, is put back.
        signal(SIGPIPE, SIG_DFL);
        setenv("TAVROLINK_TEST_PRINTER_NODES", "/nonexistent/lp0", 1);
        _exit(driver.uniOpenUsb() == -1 ? 0 : 3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Three kinds of wrong name get three different answers: an existing file that is no terminal, a
// port name that matches nothing, and a relative path that climbs out with "..".
TEST_F(DriverTest, NonTerminalIsNotASerialPort) {
    TemporaryFolder folder;
    const auto file = folder.path() / "plain";
    std::fclose(std::fopen(file.c_str(), "w"));
    EXPECT_EQ(driver.uniOpenCom(file.c_str(), 19200), -1);
    EXPECT_NE(problem().find(file.string() + " is not a serial port"), std::string::npos)
        << problem();
    EXPECT_EQ(driver.uniOpenCom("COM0", 19200), -1);
    EXPECT_NE(problem().find("there is no serial port \"COM0\""), std::string::npos) << problem();
    EXPECT_EQ(driver.uniOpenCom("../tmp/x", 19200), -1);
    EXPECT_NE(problem().find("refused"), std::string::npos) << problem();
}

TEST_F(DriverTest, PeerThatHangsUpMakesWriteFail) {
    PseudoTerminal port;
    const std::int32_t handle = driver.uniOpenCom(port.slave_path().c_str(), 19200);
    ASSERT_GT(handle, 0);
    // The far end goes away after a successful open, so it is the write that has to notice. The
    // handle stays valid after the failed write and still has to be closed, which returns 1.
    port.hang_up();
    EXPECT_EQ(write(handle, "abc"), 0);
    EXPECT_EQ(problem(), "the printer at " + port.slave_path() +
                             " hung up or was unplugged: 0 of 3 bytes were taken");
    EXPECT_EQ(driver.uniClose(handle), 1);
}

TEST_F(DriverTest, UsbStandInNamedByTheTestHookReceivesEveryByte) {
    TemporaryFolder folder;
    const auto fifo = folder.path() / "printer";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A FIFO needs a reader before a writer can open it without waiting, so this comes before
    // uniOpenUsb; O_NONBLOCK lets the reader's own open return although no writer exists yet. The
    // same descriptor serves all payloads, so surplus bytes from one round would spoil the next.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    setenv("TAVROLINK_TEST_PRINTER_NODES", fifo.c_str(), 1);
    for (const std::string& payload : payloads) {
        const std::int32_t handle = driver.uniOpenUsb();
        ASSERT_GT(handle, 0);
        auto received = read_meanwhile(reader, payload.size());
        EXPECT_EQ(write(handle, payload), static_cast<std::int32_t>(payload.size()));
        EXPECT_TRUE(received.get() == payload) << "payload of " << payload.size() << " bytes";
        EXPECT_EQ(driver.uniClose(handle), 1);
    }
    ::close(reader);
}

// uniOpenUsbDevice opens only a USB printer: anything else is refused before it is
// opened, in words that say what it is, and is left as it was.
TEST_F(DriverTest, WhatIsNoPrinterIsRefusedByNameAndLeftAlone) {
    // One object of each kind is set up first, then each path is tried and its refusal compared
    // word for word. The checks at the end look for traces: changed contents or times, bytes in
    // the FIFO or the terminal, or a file created at the missing path.
    TemporaryFolder folder;
    const std::string notes = folder.path() / "notes.txt";
    std::ofstream(notes) << "shopping list\n";
    const auto written_at = std::filesystem::last_write_time(notes);
    // The link is followed to decide what the path is, yet the refusal names the link, since that
    // is what the caller passed.
    const std::string link = folder.path() / "link-to-notes";
    std::filesystem::create_symlink(notes, link);
    // With a reader, a FIFO would take a write.
    const std::string fifo = folder.path() / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const std::string socket_path = folder.path() / "socket";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The structure was zeroed and one byte less than its size is copied, so the path stays
    // terminated whatever its length.
    std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    PseudoTerminal terminal;
    const std::string missing = folder.path() / "lp9";

    struct Case {
        std::string path;
        std::string refusal;
    };
    std::vector<Case> cases = {
        {notes, "'" + notes + "' is a regular file, not a printer"},
        {link, "'" + link + "' is a regular file, not a printer"},
        {folder.path(), "'" + folder.path().string() + "' is a directory, not a printer"},
        {"/dev/null", "'/dev/null' is a character device that is not a printer"},
        {"/dev/zero", "'/dev/zero' is a character device that is not a printer"},
        {"/dev/tty", "'/dev/tty' is a terminal or serial port, not a USB printer"},
        {terminal.slave_path(),
         "'" + terminal.slave_path() + "' is a character device that is not a printer"},
        {fifo, "'" + fifo + "' is a FIFO (a named pipe), not a printer"},
        {socket_path, "'" + socket_path + "' is a socket, not a printer"},
        {missing, "'" + missing + "' does not exist"},
        {notes + "/lp0", "'" + notes + "/lp0' does not exist"},
        {"/dev/bus/usb/001/001", "there is no USB printer at '/dev/bus/usb/001/001'"},
    };
    // Only root makes device nodes; a disk is the worst place for the block to land.
    const std::string disk = folder.path() / "disk";
    if (mknod(disk.c_str(), S_IFBLK | 0600, makedev(7, 0)) == 0) {
        cases.push_back(
            {disk, "'" + disk + "' is a block device (a disk or the like), not a printer"});
    } else {
        std::cout << "no block device case: mknod: " << std::strerror(errno) << '\n';
    }
    for (const Case& c : cases) {
        CapturedStderr err;
        EXPECT_EQ(driver.uniOpenUsbDevice(c.path.c_str()), -1) << c.path;
        // The optional is compared with the whole string, so extra words, or a library without
        // uniLastError, would fail as well.
        EXPECT_EQ(driver.uniLastError(), c.refusal);
    }
    std::ifstream in(notes);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "shopping list\n");
    EXPECT_EQ(std::filesystem::last_write_time(notes), written_at);
    EXPECT_EQ(read_from(reader, 1, 100ms), "");
    EXPECT_EQ(terminal.read(1, 100ms), "");
    EXPECT_FALSE(std::filesystem::exists(missing));
    ::close(reader);
    ::close(listener);
}

// A stand-in for a printer node is opened only when the test hook names it.
TEST_F(DriverTest, AStandInIsOpenedOnlyThroughTheTestHook) {
    PseudoTerminal named;
    PseudoTerminal other;
    // The variable holds a list separated by colons. The wanted node stands second, after one that
    // does not exist, which shows that uniOpenUsbDevice looks for its path in the list and does
    // not just take the first entry.
    setenv("TAVROLINK_TEST_PRINTER_NODES", ("/nonexistent/lp0:" + named.slave_path()).c_str(), 1);
    const std::int32_t handle = driver.uniOpenUsbDevice(named.slave_path().c_str());
    ASSERT_GT(handle, 0);
    auto received = named.read_meanwhile(3);
    EXPECT_EQ(write(handle, "abc"), 3);
    EXPECT_EQ(received.get(), "abc");
    EXPECT_EQ(driver.uniClose(handle), 1);

    CapturedStderr err;
    EXPECT_EQ(driver.uniOpenUsbDevice(other.slave_path().c_str()), -1);
    EXPECT_EQ(driver.uniLastError(),
              "'" + other.slave_path() + "' is a character device that is not a printer");
    unsetenv("TAVROLINK_TEST_PRINTER_NODES");
    // The same path opened a moment ago. Its refusal now shows that the variable is looked up at
    // each call and not remembered from an earlier one.
    EXPECT_EQ(driver.uniOpenUsbDevice(named.slave_path().c_str()), -1);
}

TEST_F(DriverTest, UsbDeviceThatIsATerminalIsMadeRaw) {
    PseudoTerminal port;
    setenv("TAVROLINK_TEST_PRINTER_NODES", port.slave_path().c_str(), 1);
    const std::int32_t handle = driver.uniOpenUsb();
    ASSERT_GT(handle, 0);
    // 16 bytes, few enough for the terminal to hold, so they can be written first and read
    // afterwards without a second thread. With output processing left on, the fifth byte would
    // arrive as "\r" instead of "\n".
    const std::string payload = "line\nbreak\r\n\x00\x11\x13\x7f"s;
    EXPECT_EQ(write(handle, payload), static_cast<std::int32_t>(payload.size()));
    EXPECT_EQ(port.read(payload.size()), payload);
    EXPECT_EQ(driver.uniClose(handle), 1);
}

TEST_F(DriverTest, UsbReaderThatGoesAwayGivesZeroNotSigpipe) {
    TemporaryFolder folder;
    const auto fifo = folder.path() / "printer";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The reader exists just long enough for uniOpenUsb to succeed. Closing it afterwards moves
    // the failure from the open to the write.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    setenv("TAVROLINK_TEST_PRINTER_NODES", fifo.c_str(), 1);
    const std::int32_t handle = driver.uniOpenUsb();
    ASSERT_GT(handle, 0);
    ::close(reader);
    // With SIGPIPE at its default, a raised signal would end this test program.
    EXPECT_EQ(write(handle, "abc"), 0);
    EXPECT_NE(problem(), "");
    EXPECT_EQ(driver.uniClose(handle), 1);
}

TEST_F(DriverTest, UsbOpenFailuresSayWhy) {
    TemporaryFolder folder;
    const auto fifo = folder.path() / "no-reader";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<std::filesystem::path, const char*> cases[] = {
        {fifo, "No such device or address"},
        {folder.path() / "missing", "No such file or directory"},
    };
    for (const auto& [path, reason] : cases) {
        setenv("TAVROLINK_TEST_PRINTER_NODES", path.c_str(), 1);
        EXPECT_EQ(driver.uniOpenUsb(), -1);
        // rfind with position 0 looks only at the start of the text, so this requires the message
        // to begin with these words.
        EXPECT_EQ(problem().rfind("cannot open " + path.string(), 0), 0u) << problem();
        EXPECT_NE(problem().find(reason), std::string::npos) << problem();
    }
    // Never created.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing"));
}

// A device the user may not write: the reason says how to get access.
TEST_F(DriverTest, RefusedDeviceSaysHowToGetAccess) {
    TemporaryFolder folder;
    // User 65534 must be able to pass through the folder, so that the refusal comes from the
    // node's own permissions and not from the way to it.
    std::filesystem::permissions(folder.path(), std::filesystem::perms(0755));
    const auto node = folder.path() / "node";
    std::fclose(std::fopen(node.c_str(), "w"));
    std::filesystem::permissions(node, std::filesystem::perms::none);
    setenv("TAVROLINK_TEST_PRINTER_NODES", node.c_str(), 1);
    // Both entries open the same node and fail alike; what differs is the advice, which depends on
    // whether the caller asked for a USB printer or a serial port.
    const std::pair<std::function<std::int32_t()>, std::string> cases[] = {
        {[&] { return driver.uniOpenUsb(); },
         "Permission denied (the program's USB access rule gives it to whoever is logged in "
         "at this computer; where it is not installed, run sudo usermod -aG lp \"$USER\" and "
         "log in again)"},
        {[&] { return driver.uniOpenCom(node.c_str(), 9600); },
         "Permission denied (the user needs to be in group dialout: run sudo usermod -aG "
         "dialout \"$USER\", then log in again)"},
    };
    for (const auto& [open, reason] : cases) {
        CapturedStderr err;
        // Giving up root cannot be undone, so each case does it in a child and the test program
        // keeps its rights for the next case and for cleaning up.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Root may write anything, so the child opens as an unprivileged user.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
                _exit(2);
            }
            const bool refused = open() == -1;
            // The child says the library's words, which stay in its own memory.
            const std::string words = driver.uniLastError().value_or("");
            (void)!::write(STDERR_FILENO, words.data(), words.size());
            _exit(refused ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_NE(err.text().find(reason), std::string::npos) << err.text();
    }
}

TEST_F(DriverTest, WithoutPrintersTheSearchSaysWhatItTried) {
    // A real node among these sixteen would make uniOpenUsb try the printer or give another
    // message, so the test is skipped there. The search runs at all because SetUp cleared the
    // variable that would replace it.
    for (int index = 0; index < 16; ++index) {
        if (std::filesystem::exists("/dev/usb/lp" + std::to_string(index))) {
            GTEST_SKIP() << "this machine has a USB printer node";
        }
    }
    EXPECT_EQ(driver.uniOpenUsb(), -1);
    EXPECT_NE(problem().find("no USB printer found: none of /dev/usb/lp0 ... "
                             "/dev/usb/lp15 is present"),
              std::string::npos)
        << problem();
}

TEST_F(DriverTest, UnknownClosedAndInvalidHandlesTouchNothing) {
    PseudoTerminal port;
    EXPECT_EQ(write(0, "x"), 0);
    // -1 is what a failed open returns, so a caller that passes it on unchecked gets a plain 0 and
    // an explanation.
    EXPECT_EQ(write(-1, "x"), 0);
    EXPECT_EQ(problem(), "write to unknown handle -1");
    EXPECT_EQ(driver.uniClose(12345678), 0);

    const std::int32_t handle = driver.uniOpenCom(port.slave_path().c_str(), 19200);
    ASSERT_GT(handle, 0);
    // The handle is good but the data is not: a null pointer, a length of zero and a negative
    // length all return 0, and the read that follows confirms that no byte reached the port.
    EXPECT_EQ(driver.uniWrite(handle, nullptr, 3), 0);
    EXPECT_EQ(driver.uniWrite(handle, "abc", 0), 0);
    EXPECT_EQ(driver.uniWrite(handle, "abc", -2), 0);
    EXPECT_EQ(port.read(1, 200ms), "");
    EXPECT_EQ(driver.uniClose(handle), 1);
    EXPECT_EQ(driver.uniClose(handle), 0);
    EXPECT_EQ(write(handle, "x"), 0);

    // A closed handle's value is never handed out again.
    const std::int32_t next = driver.uniOpenCom(port.slave_path().c_str(), 19200);
    EXPECT_GT(next, handle);
    driver.uniClose(next);
}

}  // namespace

namespace {

// Follows the text through a series of calls: a second failure replaces the words of the first,
// and each successful open, write or close leaves an empty string behind, not an absent value.
TEST_F(DriverTest, LastErrorKeepsTheWordsOfTheLatestFailedCall) {
    TemporaryFolder folder;
    const auto missing = folder.path() / "missing-lp";
    setenv("TAVROLINK_TEST_PRINTER_NODES", missing.c_str(), 1);
    EXPECT_EQ(driver.uniOpenUsb(), -1);
    const std::string open_problem = driver.uniLastError().value();
    EXPECT_EQ(open_problem.rfind("cannot open " + missing.string() + " (named by", 0), 0u)
        << open_problem;

    EXPECT_EQ(write(9999, "x"), 0);
    EXPECT_EQ(driver.uniLastError(), "write to unknown handle 9999");

    PseudoTerminal port;
    const std::int32_t handle = driver.uniOpenCom(port.slave_path().c_str(), 19200);
    ASSERT_GT(handle, 0);
    EXPECT_EQ(driver.uniLastError(), "");
    auto received = port.read_meanwhile(2);
    EXPECT_EQ(write(handle, "ok"), 2);
    EXPECT_EQ(received.get(), "ok");
    EXPECT_EQ(driver.uniLastError(), "");
    EXPECT_EQ(driver.uniClose(handle), 1);
    EXPECT_EQ(driver.uniLastError(), "");
}

// The new thread starts with no error although this one has just failed, and its own failure must
// not overwrite the text here. The join comes before other_thread is read, so the two threads do
// not touch it at the same time.
TEST_F(DriverTest, LastErrorIsPerThread) {
    EXPECT_EQ(driver.uniClose(424242), 0);
    std::string other_thread;
    std::thread([&] {
        EXPECT_EQ(driver.uniLastError(), "");
        EXPECT_EQ(write(777, "x"), 0);
        other_thread = driver.uniLastError().value();
    }).join();
    EXPECT_EQ(other_thread, "write to unknown handle 777");
    EXPECT_EQ(driver.uniLastError(), "close of unknown handle 424242");
}

TEST_F(DriverTest, LastErrorIsCutToTheBufferAndReturnsItsFullLength) {
    // DriverLibrary hands back a finished string, so the raw function is looked up to control the
    // buffer. The checks need both to reach the same loaded library, since last_error has to
    // report a failure made through `driver`.
    const auto last_error = reinterpret_cast<UniLastErrorFunction>(
        shared_library::find(shared_library::load(REAL_DRIVER_PATH), "uniLastError"));
    ASSERT_NE(last_error, nullptr);
    // A path with a two-byte letter where the cut falls.
    setenv("TAVROLINK_TEST_PRINTER_NODES", "/nonexistent/\xC3\xA4-lp", 1);
    EXPECT_EQ(driver.uniOpenUsb(), -1);
    const std::string full = driver.uniLastError().value();
    ASSERT_EQ(full.substr(0, 25), "cannot open /nonexistent/");

    // Room for 26 bytes and the terminator. The text before the letter is 25 bytes long, so the
    // letter takes bytes 26 and 27 and only its first half would fit.
    char buffer[27];
    // Filled with a visible letter, so that a missing terminator would show up as trailing x's in
    // the comparison.
    std::memset(buffer, 'x', sizeof buffer);
    // The result is the length of the whole text and not of the part copied, so a caller can tell
    // that it was cut and how much room it needs.
    EXPECT_EQ(last_error(buffer, sizeof buffer), static_cast<std::int32_t>(full.size()));
    // 26 bytes would end inside the letter; the cut goes before it.
    EXPECT_STREQ(buffer, "cannot open /nonexistent/");
    EXPECT_EQ(last_error(buffer, 1), static_cast<std::int32_t>(full.size()));
    EXPECT_STREQ(buffer, "");
    // Without a buffer the call only reports the length. That it is still the full one also shows
    // that reading the text does not use it up.
    EXPECT_EQ(last_error(nullptr, 0), static_cast<std::int32_t>(full.size()));
}

}  // namespace
