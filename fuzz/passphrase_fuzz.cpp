// The passphrase as read from standard input or a file: one line, without its line
// end and without an editor's byte-order mark, every other byte kept.
#include <sstream>

#include "fuzz_input.hpp"
#include "passphrase_line.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::istringstream in(input);
    const std::string line = passphrase_line(in);
    PROPERTY(line.find('\n') == std::string::npos);
    // What is left is the input's first line, less at most a mark before it and a CR
    // that ended it.
    const std::string first = input.substr(0, input.find('\n'));
    const bool has_mark = first.rfind("\xEF\xBB\xBF", 0) == 0;
    const bool ended_by_cr_lf =
        input.find('\n') != std::string::npos && !first.empty() && first.back() == '\r';
    std::string expected = first.substr(has_mark ? 3 : 0);
    if (ended_by_cr_lf && !expected.empty()) {
        expected.pop_back();
    }
    PROPERTY(line == expected);
    return 0;
}
