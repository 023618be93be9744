/*
 * Names the first reason why a form cannot be sent, and runs one open, send and close on the
 * printer.
 */
#include "send_cycle.hpp"

#include <iostream>

#include "diagnostics.hpp"
#include "form_texts.hpp"

const char* form_error(const WifiSettings& settings) {
    if (!is_complete(settings)) {
        return form_texts::incomplete_error;
    }
    if (has_control_characters(settings)) {
        return form_texts::control_characters_error;
    }
    // Null means that neither check objects.
    return nullptr;
}

void run_send_cycle(Printer& dev, const WifiCommandBlock& message) {
    write_diagnostic_line("发送给打印机的消息：", message.masked);
    dev.openUSB();
    if (dev.send(message.text) != 0) {
        std::cout << "Send succeed" << std::endl;
    }
    // Runs whichever value send returned.
    dev.close();
}
