// The terminal's echo is switched off with termios for as long as the line is typed.
// A signal that ends or stops the program meanwhile first puts the terminal's settings
// back, then takes its usual course, so that the shell never gets a terminal that
// shows nothing typed; the program's own end puts them back as well.
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iostream>

#include "passphrase_line.hpp"
#include "typed_passphrase.hpp"

namespace {

// What the handlers need: set before they are installed, read only by them.
termios settings_before{};
termios settings_hidden{};

constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

extern "C" void restore_and_end(int signal_number) {
    tcsetattr(STDIN_FILENO, TCSANOW, &settings_before);
    // The signal's own action now, so that the caller sees how the program ended.
    std::signal(signal_number, SIG_DFL);
    raise(signal_number);
}

extern "C" void restore_and_stop(int);

void catch_stop() {
    struct sigaction action {};
    action.sa_handler = restore_and_stop;
    // Raised again from inside the handler, the stop must not wait for its end.
    action.sa_flags = SA_RESTART | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTSTP, &action, nullptr);
}

// Ctrl+Z: the terminal back while stopped, hidden again once continued.
extern "C" void restore_and_stop(int) {
    const int saved_errno = errno;
    tcsetattr(STDIN_FILENO, TCSANOW, &settings_before);
    std::signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    catch_stop();
    tcsetattr(STDIN_FILENO, TCSANOW, &settings_hidden);
    errno = saved_errno;
}

// The echo off from construction to destruction, and the handlers in place meanwhile.
// A signal the program was started to ignore stays ignored.
class HiddenTyping {
  public:
    HiddenTyping() {
        settings_hidden = settings_before;
        settings_hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
        struct sigaction action {};
        action.sa_handler = restore_and_end;
        action.sa_flags = SA_NODEFER;
        sigemptyset(&action.sa_mask);
        for (std::size_t index = 0; index < std::size(ending_signals); ++index) {
            sigaction(ending_signals[index], nullptr, &before[index]);
            if (before[index].sa_handler != SIG_IGN) {
                sigaction(ending_signals[index], &action, nullptr);
            }
        }
        sigaction(SIGTSTP, nullptr, &stop_before);
        if (stop_before.sa_handler != SIG_IGN) {
            catch_stop();
        }
        tcsetattr(STDIN_FILENO, TCSADRAIN, &settings_hidden);
    }
    ~HiddenTyping() {
        tcsetattr(STDIN_FILENO, TCSANOW, &settings_before);
        for (std::size_t index = 0; index < std::size(ending_signals); ++index) {
            sigaction(ending_signals[index], &before[index], nullptr);
        }
        sigaction(SIGTSTP, &stop_before, nullptr);
    }
    HiddenTyping(const HiddenTyping&) = delete;
    HiddenTyping& operator=(const HiddenTyping&) = delete;

  private:
    struct sigaction before[std::size(ending_signals)]{};
    struct sigaction stop_before {};
};

}  // namespace

std::optional<std::string> read_typed_passphrase(const std::string& prompt) {
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &settings_before) != 0) {
        return std::nullopt;
    }
    std::string line;
    {
        const HiddenTyping hidden;
        std::cerr << prompt << std::flush;
        line = passphrase_line(std::cin);
    }
    // The line end typed was not shown either.
    std::cerr << std::endl;
    return line;
}
