#include "click/click_flow.hpp"

#include "form/form_texts.hpp"
#include "form/message.hpp"
#include "form/value_checks.hpp"
#include "network/watch_texts.hpp"
#include "printing/click_boundary.hpp"
#include "printing/send_cycle.hpp"

ClickFlow::ClickFlow(SettingsView& view, SerialNumberReader serial_number, Clock now,
                     WatchSettings watch_settings)
    : view(view),
      serial_number(std::move(serial_number)),
      now(now),
      watch(view, std::move(now), watch_settings) {
    // A click that waited for the look at its address goes on.
    watch.on_look_for_click([this] { click(); });
    watch.on_watch_end([this](const std::string& network) {
        if (watched_row) {
            record_.set_network(*watched_row, network);
            watched_row.reset();
        }
    });
}

void ClickFlow::address_changed() {
    const WifiSettings settings = view.values();
    watch.form_changed(settings.ip, settings.netmask);
}

void ClickFlow::click() noexcept {
    report_click_failures([this] { set_wifi(); });
}

void ClickFlow::set_wifi() {
    if (sending) {
        return;
    }
    // A new click ends the watch of the last send, whatever the click comes to.
    watch.cancel();
    const WifiSettings settings = view.values();
    if (const char* error = form_error(settings)) {
        view.show_error(view.translate(error));
        // Where the missing item goes, rather than wherever the box left the focus.
        if (const std::optional<FormField> empty = first_empty_field(settings)) {
            view.focus_field(*empty);
        }
        return;
    }
    std::optional<PrinterEntry> printer = view.chosen_printer();
    if (!printer) {
        if (view.is_listing_printers()) {
            // The list is on its way; the click goes on once it is shown.
            click_waiting_for_list = true;
            return;
        }
        view.show_error(view.translate(view.lists_no_printer() ? form_texts::no_printer_error
                                                               : form_texts::choose_printer_error));
        view.focus_printer_row();
        return;
    }
    // Which printer this is, as it is now: another may have been plugged in where the
    // listed one was, before the list was read again.
    printer->serial_number = serial_number(*printer);
    std::vector<ValueProblem> problems = check_values(settings);
    for (const SentAddress& earlier : sent.to_other_printers(settings.ip, *printer)) {
        add_problem(problems, {FormField::ip, earlier_send_line(earlier, translator())});
    }
    // Something already at the address would be taken for the printer; the same
    // printer set up again answers there itself.
    const std::optional<bool> answering = watch.answers_before_send(settings.ip, settings.netmask);
    if (!answering) {
        return;
    }
    const bool answered_before = *answering && !sent.sent_to(settings.ip, *printer);
    if (answered_before) {
        add_problem(problems, {FormField::ip, {watch_texts::already_answers, {settings.ip}}});
    }
    if (!problems.empty() && !confirm_send(problems)) {
        return;
    }
    const WifiCommandBlock wifi_settings = compose_wifi_block(settings);
    start_send(wifi_settings, *printer, settings.ip);
    in_flight_netmask = settings.netmask;
    row_in_flight.netmask = settings.netmask;
    row_in_flight.gateway = settings.gateway;
    row_in_flight.ssid = settings.ssid;
    // Whatever answered before, this printer with its old settings too, cannot be told
    // from the printer joining with the new ones: the watch would say "answers" at once.
    in_flight_answered_before = *answering;
}

bool ClickFlow::confirm_send(const std::vector<ValueProblem>& problems) {
    if (view.ask(view.translate(form_texts::check_title),
                 send_anyway_question(problems, translator()))) {
        return true;
    }
    view.focus_field(problems.front().field);
    return false;
}

void ClickFlow::send_to_printer(const WifiCommandBlock& message, const PrinterEntry& printer) {
    start_send(message, printer, {});
}

void ClickFlow::start_send(const WifiCommandBlock& message, const PrinterEntry& printer,
                           const std::string& ip) {
    watch.cancel();
    dev = std::make_shared<Printer>();
    in_flight = {ip, printer, {}};
    in_flight_netmask.clear();
    row_in_flight = {};
    row_in_flight.device = printer.choice.kind == PrinterChoice::Kind::serial
                               ? printer.choice.name
                               : device_option_value(printer).value_or("");
    row_in_flight.name = printer.label;
    row_in_flight.serial_number = printer.serial_number;
    row_in_flight.ip = ip;
    in_flight_answered_before = false;
    sending = true;
    send_started = now();
    seconds_shown = 0;
    // Before the button is disabled, which would pass the focus on to a field.
    view.hold_focus_during_send();
    view.show_busy(true);
    view.show_status(view.translate(form_texts::sending));
    view.schedule_tick(long_send);
    // The cycle runs off the UI thread and touches nothing of the window.
    view.start_send([dev = dev, message, choice = printer.choice] {
        return run_click_send_cycle(*dev, message, choice);
    });
}

std::chrono::steady_clock::duration ClickFlow::send_time() const {
    return now() - send_started;
}

void ClickFlow::tick() {
    using std::chrono::ceil, std::chrono::milliseconds, std::chrono::seconds;
    if (!sending) {
        return;
    }
    const auto elapsed = send_time();
    if (elapsed < long_send) {
        view.schedule_tick(ceil<milliseconds>(long_send - elapsed));
        return;
    }
    const auto whole = std::chrono::duration_cast<seconds>(elapsed);
    if (whole.count() != seconds_shown) {
        seconds_shown = whole.count();
        // A count that moves each second; screen readers heard "Sending…" and will
        // hear the outcome.
        view.show_progress(
            shown({form_texts::sending_for, {std::to_string(seconds_shown)}}, translator()));
    }
    // The next when the next second is full.
    view.schedule_tick(ceil<milliseconds>(whole + seconds(1) - elapsed));
}

void ClickFlow::printers_listed() {
    if (click_waiting_for_list) {
        click_waiting_for_list = false;
        click();
    }
}

void ClickFlow::send_finished(const SendOutcome& outcome) {
    sending = false;
    if (outcome.sent && !in_flight.ip.empty()) {
        in_flight.when = outcome.finished;
        sent.remember(in_flight);
    }
    const std::string status = status_text(outcome, in_flight.ip, translator());
    view.show_busy(false);
    view.return_focus_to_button();
    // Announced last, so that a screen reader's word on the button's focus does not
    // cut the outcome short.
    view.show_status(status);
    SendRecordRow row = row_in_flight;
    row.time = record_time(outcome.finished);
    row.result = outcome.sent ? record_words::sent : record_words::not_sent;
    row.reason = outcome.sent ? std::string() : english(outcome.reason);
    row.network =
        outcome.sent ? record_words::not_watched_window_closed : record_words::not_watched_not_sent;
    const std::size_t index = record_.add(std::move(row));
    if (outcome.sent && !close_requested) {
        record_.set_network(index, watch.send_done(status, in_flight.ip, in_flight_netmask,
                                                   in_flight_answered_before));
        if (watch.is_watching()) {
            watched_row = index;
        }
    }
    // While the question is showing, its answer decides.
    if (close_requested && !asking_to_close) {
        close_requested = false;
        view.close();
    }
}

Translate ClickFlow::translator() const {
    return [this](const char* source) { return view.translate(source); };
}

bool ClickFlow::may_close() {
    if (!sending) {
        return true;
    }
    if (asking_to_close) {
        // Asked once: the question showing answers this close too.
        return false;
    }
    if (send_time() < long_send) {
        close_requested = true;
        return false;
    }
    return ask_to_close();
}

bool ClickFlow::ask_to_close() {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(send_time()).count();
    struct Asking {
        bool& flag;
        explicit Asking(bool& flag) : flag(flag) { flag = true; }
        ~Asking() { flag = false; }
        Asking(const Asking&) = delete;
        Asking& operator=(const Asking&) = delete;
    };
    bool close_anyway = false;
    {
        const Asking asking(asking_to_close);
        close_anyway =
            view.ask(view.translate(form_texts::close_during_send_title),
                     shown({form_texts::close_during_send_question, {std::to_string(seconds)}},
                           translator()));
    }
    if (!close_anyway) {
        // The window stays, and shows how the send ends; a close held back before goes
        // with this answer.
        close_requested = false;
        return false;
    }
    if (!sending) {
        // The send ended while the question showed: an ordinary close.
        return true;
    }
    // Nothing else is lost: the tool keeps no state, and the thread is left in the driver.
    view.end_program();
    return false;
}
