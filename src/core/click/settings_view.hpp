// What a settings window can do for a click, in words that know no toolkit. Each
// front end implements it with its own widgets; ClickFlow decides when to call what.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "devices/printer_list.hpp"
#include "form/value_checks.hpp"
#include "form/wifi_settings.hpp"
#include "network/network_look.hpp"
#include "printing/send_outcome.hpp"

class SettingsView {
  public:
    virtual ~SettingsView() = default;

    // The window's translation point: the translation of one of its English texts
    // (form_texts, a TRANSLATABLE sentence), or the text itself.
    virtual std::string translate(const char* source) const = 0;

    // The five values as the fields hold them (the passphrase as typed, not masked).
    virtual WifiSettings values() const = 0;
    // The printer row's entry, with the speed chosen for a serial port; nullopt when
    // nothing is chosen.
    virtual std::optional<PrinterEntry> chosen_printer() const = 0;
    // True while the printer list is being read and has not been shown yet.
    virtual bool is_listing_printers() const = 0;
    // True when the printer row, read, lists nothing at all: no printer, no port.
    virtual bool lists_no_printer() const = 0;

    // A modal error box titled "!", with one OK button; returns once it is dismissed.
    virtual void show_error(const std::string& text) = 0;
    // A modal question with Yes and No, No the default; true for Yes.
    virtual bool ask(const std::string& title, const std::string& question) = 0;
    // Puts the focus in a field, its text selected so that typing replaces it.
    virtual void focus_field(FormField field) = 0;
    virtual void focus_printer_row() = 0;

    // While a send runs: the button disabled and the pointer busy.
    virtual void show_busy(bool busy) = 0;
    // The keyboard focus during a send: the disabled button takes none, and left to
    // the toolkit it would pass to the next field, where the next key typed replaces
    // the text. Held out of the fields instead (by the status line, or where that
    // would have screen readers read out each second of the count, by the window
    // itself); given back to the button once the send has ended, unless the operator
    // has moved it meanwhile.
    virtual void hold_focus_during_send() = 0;
    virtual void return_focus_to_button() = 0;
    // Shows `text` in the status line and announces it to screen readers, wherever the
    // focus is.
    virtual void show_status(const std::string& text) = 0;
    // Runs `cycle` off the UI thread; once it has returned, the window hands its
    // outcome to ClickFlow::send_finished on the UI thread.
    virtual void start_send(std::function<SendOutcome()> cycle) = 0;
    // Closes the window (a close held back during a send).
    virtual void close() = 0;

    // Calls ClickFlow::tick on the UI thread once `delay` has passed; replaces a tick
    // still to come.
    virtual void schedule_tick(std::chrono::milliseconds delay) = 0;
    // Ends the program now with status 0, though a send's driver call still runs on
    // its thread (end_process_now): the operator chose to close anyway.
    virtual void end_program() = 0;
    // The status line's text changes without telling screen readers: a count that
    // moves each second, whose start and end show_status announces.
    virtual void show_progress(const std::string& text) = 0;
    // Runs `look` off the UI thread; once it has returned, hands its result to `done`
    // on the UI thread. Nothing waits for a look: not a close, not the program's end.
    virtual void start_look(std::function<LookResult()> look,
                            std::function<void(LookResult)> done) = 0;
    // Calls ClickFlow::watch_tick on the UI thread once `delay` has passed; replaces
    // such a call still to come.
    virtual void schedule_watch(std::chrono::milliseconds delay) = 0;
};
