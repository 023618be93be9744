// The command line as the Linux program runs it when given arguments: needs no display
// and loads no window toolkit.
#include <string>
#include <vector>

#include "printing/standard_streams.hpp"
#include "printing/thread_work.hpp"
#include "program_module.hpp"
#include "run_command_line.hpp"

int wifi_setting_tool_main(int argc, char* argv[]) {
    prepare_standard_streams();
    // The operator's own standard input: a passphrase typed there is asked for.
    return leave_program(run_command_line(std::vector<std::string>(argv + 1, argv + argc),
                                          {.more_help = {}, .asks_at_terminal = true}));
}
