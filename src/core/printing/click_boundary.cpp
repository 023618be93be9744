/*
 * Runs a handler inside a catch-all, so that whatever it throws becomes one string, both printed
 * to standard error and returned to the caller.
 */
#include "printing/click_boundary.hpp"

#include <exception>
#include <iostream>

#include "form/form_texts.hpp"

std::optional<std::string> report_click_failures(const std::function<void()>& handler) noexcept {
    std::string description;
    try {
        handler();
        return std::nullopt;
    } catch (const std::exception& error) {
        description = error.what();
    } catch (...) {
        // A thrown object outside std::exception offers no what() to read.
        description = "unknown error";
    }
    std::cerr << form_texts::click_failed << ' ' << description << std::endl;
    return description;
}
