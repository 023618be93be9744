// The passphrase as the command line reads it, from standard input or a file.
#pragma once

#include <istream>
#include <string>

// The first line, without the CR LF or LF that ends it, and without a UTF-8
// byte-order mark before it (an editor's, not the operator's); nothing else is taken
// off.
std::string passphrase_line(std::istream& in);
