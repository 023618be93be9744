#include "send_outcome.hpp"

#include <ctime>

#include "form_texts.hpp"

std::string status_text(const SendOutcome& outcome) {
    if (!outcome.sent) {
        return form_texts::not_sent + outcome.reason;
    }
    // Front ends format on their UI thread only, so localtime's shared buffer is safe.
    const std::time_t finished = std::chrono::system_clock::to_time_t(outcome.finished);
    char clock_time[16] = {};
    std::strftime(clock_time, sizeof clock_time, "%H:%M:%S", std::localtime(&finished));
    return std::string(form_texts::sent_at) + " " + clock_time + ".";
}
