/*
 * Puts a serial port into a known raw state for printing and later hands it back as it was found.
 * A rate is first turned into a termios code, configure_raw applies it and returns the earlier
 * settings, and the caller keeps those for restore_settings. Between the two, drain_output belongs
 * after the last write and before the restore, since the restore itself does not wait for output.
 * No state is held here: the descriptor, path and saved settings are passed in by the caller.
 */
#include "serial_port.hpp"

#include <sys/ioctl.h>

#include <cerrno>
#include <thread>
#include <utility>

#include "bounded_call.hpp"
#include "report.hpp"

namespace tavrolink {

namespace {

constexpr std::pair<std::int32_t, speed_t> standard_rates[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

// Bits outside these masks are not compared. A bit that is checked but absent from the wanted
// value, such as HUPCL or CRTSCTS, must read back as off.
constexpr tcflag_t checked_cflag = CSIZE | PARENB | CSTOPB | CRTSCTS | CLOCAL | CREAD | HUPCL;
constexpr tcflag_t wanted_cflag = CS8 | CLOCAL | CREAD;
constexpr tcflag_t checked_iflag = IXON | IXOFF | IXANY | ISTRIP | INLCR | IGNCR | ICRNL;
constexpr tcflag_t checked_lflag = ICANON | ECHO | ISIG | IEXTEN;

bool settings_took(const termios& now, speed_t speed) {
    return (now.c_cflag & checked_cflag) == wanted_cflag && (now.c_iflag & checked_iflag) == 0 &&
           (now.c_oflag & OPOST) == 0 && (now.c_lflag & checked_lflag) == 0 &&
           cfgetospeed(&now) == speed;
}

}  // namespace

speed_t speed_code(std::int32_t baudrate) {
    for (const auto& [rate, code] : standard_rates) {
        if (rate == baudrate) {
            return code;
        }
    }
    throw DriverFailure("unsupported serial speed " + std::to_string(baudrate) +
                        " bits per second");
}

// Used for the words of a failure, so an unlisted code gives 0 instead of throwing a second,
// unrelated error.
std::int32_t bits_per_second(speed_t code) {
    for (const auto& [rate, rate_code] : standard_rates) {
        if (rate_code == code) {
            return rate;
        }
    }
    return 0;
}

termios configure_raw(int fd, const std::string& path, speed_t speed) {
    termios original{};
    if (tcgetattr(fd, &original) != 0) {
        throw system_failure("cannot read the settings of", path, errno);
    }
    // B0 must be replaced before it reaches cfsetospeed, where it would ask for a hang-up, not for
    // the current speed.
    if (speed == B0) {
        speed = cfgetospeed(&original);
    }
    termios raw = original;
    cfmakeraw(&raw);
    // cfmakeraw leaves stop bits, hardware flow control, CLOCAL, CREAD and HUPCL alone, so they
    // are set here. With HUPCL off, the last close does not drop the modem control lines.
    raw.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS | HUPCL);
    raw.c_cflag |= CS8 | CLOCAL | CREAD;
    raw.c_iflag &= ~(IXON | IXOFF | IXANY);
    // With both at 0, a read returns at once with whatever has arrived, even nothing.
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    if (cfsetispeed(&raw, speed) != 0 || cfsetospeed(&raw, speed) != 0) {
        throw DriverFailure("cannot set the speed of " + path);
    }
    if (tcsetattr(fd, TCSANOW, &raw) != 0) {
        throw system_failure("cannot change the settings of", path, errno);
    }
    termios now{};
    if (tcgetattr(fd, &now) != 0 || !settings_took(now, speed)) {
        // The port may be half changed by now, so the old settings go back before the failure is
        // thrown.
        tcsetattr(fd, TCSANOW, &original);
        throw DriverFailure("the port " + path + " did not take raw 8N1 at " +
                            std::to_string(bits_per_second(speed)) + " bits per second");
    }
    return original;
}

void drain_output(int fd, const std::string& path, std::chrono::milliseconds stall_limit) {
    using Clock = std::chrono::steady_clock;
    const auto gone = [&](int error) {
        return error == EIO || error == ENODEV || error == ENXIO
                   ? DriverFailure("the printer at " + path +
                                   " hung up or was unplugged before all data was sent")
                   : system_failure("cannot wait for the data to leave", path, error);
    };
    // Not tcdrain while the queue is long: it would wait as long as the port is slow,
    // without end on a stalled line. The queue is watched while it keeps shrinking.
    int queued = 0;
    // Starting the clock on entry gives a queue that never shrinks one full stall_limit.
    Clock::time_point last_shrank = Clock::now();
    while (true) {
        int now_queued = 0;
        if (ioctl(fd, TIOCOUTQ, &now_queued) != 0) {
            // A stand-in that keeps no queue has nothing to wait for.
            if (errno == ENOTTY) {
                return;
            }
            throw gone(errno);
        }
        if (now_queued == 0) {
            break;
        }
        // Queued starts at 0, so the first pass never counts as progress. With readings of 300,
        // 200, 200 the clock restarts at the second and then runs on; a growing queue does not
        // restart it.
        if (now_queued < queued) {
            last_shrank = Clock::now();
        }
        queued = now_queued;
        if (Clock::now() - last_shrank >= stall_limit) {
            throw DriverFailure("the printer at " + path + " took no data for 5 s: " +
                                std::to_string(queued) + " bytes were still to be sent");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The port's own buffer holds little, so tcdrain ends soon unless the port hangs.
    const BoundedCall drained = call_within(stall_limit, [fd] { return tcdrain(fd); });
    if (drained.timed_out) {
        throw DriverFailure("the printer at " + path +
                            " took no data for 5 s: the last bytes stayed in the port");
    }
    if (drained.result != 0 && drained.error != ENOTTY) {
        throw gone(drained.error);
    }
}

std::optional<int> modem_lines(int fd) {
    int lines = 0;
    if (ioctl(fd, TIOCMGET, &lines) != 0) {
        return std::nullopt;
    }
    return lines;
}

std::optional<std::string> no_device_seen(const std::string& path, std::optional<int> lines) {
    // Only lines driven by the far end count. DTR and RTS are this side's own outputs, so a port
    // showing just those two still gets the note, while CTS alone suppresses it.
    if (!lines || (*lines & (TIOCM_DSR | TIOCM_CTS | TIOCM_CAR)) != 0) {
        return std::nullopt;
    }
    return "No device shows on " + path +
           " (its DSR, CTS and DCD lines are off): check the cable and that the printer is "
           "switched on.";
}

void restore_settings(int fd, const termios& original) {
    // TCSANOW: the output was drained, within bounds, before; a drain here could wait
    // without end on a stalled adapter. Nothing useful can be done if the port is
    // gone; it is closed next anyway.
    tcsetattr(fd, TCSANOW, &original);
}

}  // namespace tavrolink
