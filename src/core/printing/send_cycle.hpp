// What one click of "Set Wi-Fi" does once a front end has read the form: the check
// that decides between the error box and a send, and the send cycle itself.
#pragma once

#include <functional>

#include "form/wifi_settings.hpp"
#include "printing/printer.hpp"
#include "printing/printer_choice.hpp"
#include "printing/send_outcome.hpp"

// The text of the error box the form calls for, or nullptr when it may be sent.
const char* form_error(const WifiSettings& settings);

// Writes the masked block to standard output, opens the printer (over USB unless
// another is chosen), writes the block, writes "Send succeed" for a non-zero result,
// and closes the connection whatever the result. An error from the library ends the
// cycle where it happens and propagates; once the printer is open it is closed first,
// pause included. `taken`, when given, hears of a write the driver reported done
// before the close begins: one who gives up waiting for the cycle still knows that the
// printer took the settings.
SendOutcome run_send_cycle(Printer& dev, const WifiCommandBlock& message,
                           const PrinterChoice& printer = PrinterChoice::usb(),
                           const std::function<void()>& taken = {});

// The same cycle as a click runs it, off the window's thread: an error is reported as
// any click's ("Set Wi-Fi failed: ...") and becomes the outcome's reason.
SendOutcome run_click_send_cycle(Printer& dev, const WifiCommandBlock& message,
                                 const PrinterChoice& printer = PrinterChoice::usb()) noexcept;
