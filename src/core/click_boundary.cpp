#include "click_boundary.hpp"

#include <exception>
#include <iostream>

#include "form_texts.hpp"

void report_click_failures(const std::function<void()>& handler) noexcept {
    try {
        handler();
    } catch (const std::exception& error) {
        std::cerr << form_texts::click_failed << ' ' << error.what() << std::endl;
    } catch (...) {
        std::cerr << form_texts::click_failed << " unknown error" << std::endl;
    }
}
