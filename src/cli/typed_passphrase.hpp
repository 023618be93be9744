// The passphrase typed at a terminal with --password-stdin, as ssh and sudo ask for
// theirs: a prompt on standard error, nothing shown while it is typed, and the
// terminal as it was however the program ends, Ctrl+C included. One implementation
// file per platform (typed_passphrase_posix.cpp with termios,
// typed_passphrase_windows.cpp with the console's mode).
#pragma once

#include <optional>
#include <string>

// The first line typed after `prompt`, without its line end; nullopt when standard
// input is not a terminal (a pipe, a file, /dev/null), to be read as it stands.
std::optional<std::string> read_typed_passphrase(const std::string& prompt);
