#include "printing/send_cycle.hpp"

#include <optional>

#include "form/form_texts.hpp"
#include "printing/click_boundary.hpp"
#include "printing/diagnostics.hpp"

namespace {

// After an error the connection is still released, so that the printer is not left
// held; the error that ended the cycle is the one reported.
void close_after_error(Printer& dev) noexcept {
    try {
        dev.close();
    } catch (...) {
    }
}

}  // namespace

const char* form_error(const WifiSettings& settings) {
    if (!is_complete(settings)) {
        return form_texts::incomplete_error;
    }
    if (!is_valid_text(settings)) {
        return form_texts::invalid_text_error;
    }
    if (has_control_characters(settings)) {
        return form_texts::control_characters_error;
    }
    return nullptr;
}

SendOutcome run_send_cycle(Printer& dev, const WifiCommandBlock& message,
                           const PrinterChoice& printer, const std::function<void()>& taken) {
    write_diagnostic_line("发送给打印机的消息：", message.masked);
    open_printer(dev, printer);
    // A failed open shows to the driver only as a write to a bad handle; the open's
    // own words say what the operator can do about it.
    const std::string open_problem = dev.driver_problem();
    std::int32_t written = 0;
    try {
        written = dev.send(message.text);
    } catch (...) {
        close_after_error(dev);
        throw;
    }
    const std::string write_problem = dev.driver_problem();
    if (written != 0) {
        write_diagnostic_line("Send succeed");
        if (taken) {
            taken();
        }
    }
    dev.close();

    if (written != 0) {
        // A serial port knows only that the bytes left it; what the driver noted on
        // the way (its modem lines) is passed on.
        return printer.kind == PrinterChoice::Kind::serial
                   ? SendOutcome::sent_through_port(printer.name, write_problem)
                   : SendOutcome::delivered();
    }
    if (!open_problem.empty()) {
        return SendOutcome::not_sent(open_problem);
    }
    return write_problem.empty() ? SendOutcome::not_sent(Message{form_texts::write_not_taken, {}})
                                 : SendOutcome::not_sent(write_problem);
}

SendOutcome run_click_send_cycle(Printer& dev, const WifiCommandBlock& message,
                                 const PrinterChoice& printer) noexcept {
    std::optional<SendOutcome> outcome;
    const std::optional<std::string> failure =
        report_click_failures([&] { outcome = run_send_cycle(dev, message, printer); });
    return failure ? SendOutcome::not_sent(*failure) : *outcome;
}
