#include "printer_status.hpp"

#include <linux/lp.h>

namespace tavrolink {

std::optional<std::string> printer_status_problem(int status) {
    // The IEEE 1284 status lines: paper empty is active high, select (online) active
    // high, and error active low. Paper first: an empty printer also reports an error.
    if ((status & LP_POUTPA) != 0) {
        return "the printer is out of paper";
    }
    if ((status & LP_PSELECD) == 0) {
        return "the printer is offline";
    }
    if ((status & LP_PERRORP) == 0) {
        return "the printer reports an error";
    }
    return std::nullopt;
}

}  // namespace tavrolink
