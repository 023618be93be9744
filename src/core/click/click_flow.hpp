// The order of one click of "Set Wi-Fi" and the state it keeps between clicks, for
// every front end: the refusals and their error box, the printer choice (a click
// that comes before the first list waits for it), the question about values that
// look wrong or would give a second printer an address this run has already sent,
// the block, the send off the UI thread and its outcome in the status line, the
// seconds of a long send, and a close during a send: held back until the send ends,
// or, once the send has run a while, a question whose Yes ends the program at once;
// after a send, the watch for the printer on the network (WindowWatch), whose look
// before the send may add a line to the question.
// Windows only render what it decides, through SettingsView.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "click/send_record.hpp"
#include "click/sent_addresses.hpp"
#include "click/settings_view.hpp"
#include "click/window_watch.hpp"
#include "devices/printer_list.hpp"
#include "form/wifi_settings.hpp"
#include "printing/printer.hpp"
#include "printing/send_outcome.hpp"

class ClickFlow {
  public:
    // Reads the serial number of the printer a send to an entry would reach now.
    using SerialNumberReader = std::function<std::string(const PrinterEntry&)>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // From this long on a send counts as long: the status line counts its seconds,
    // and a close asks instead of waiting for it.
    static constexpr std::chrono::seconds long_send{2};

    // `now` tells the time the seconds of a send and the watch are counted by; `watch`
    // is the window's (120 s, or the test-only setting).
    explicit ClickFlow(SettingsView& view, SerialNumberReader serial_number = serial_number_now,
                       Clock now = std::chrono::steady_clock::now,
                       WatchSettings watch = window_watch_settings());
    ClickFlow(const ClickFlow&) = delete;
    ClickFlow& operator=(const ClickFlow&) = delete;

    // The button's click: set_wifi behind the click boundary, so nothing thrown
    // leaves it.
    void click() noexcept;
    // Checks the form, then shows an error box, asks, or starts one send cycle.
    void set_wifi();
    // Starts the send cycle through the view; the status line says "Sending…".
    void send_to_printer(const WifiCommandBlock& message, const PrinterEntry& printer);

    // The printer list has been shown: a click that waited for it goes on.
    void printers_listed();
    // The cycle started by send_to_printer has returned; called on the UI thread.
    void send_finished(const SendOutcome& outcome);
    // The view's tick (SettingsView::schedule_tick): the status line counts the
    // seconds of a long send.
    void tick();
    // The IP or netmask entry changed: the address is looked at once it has settled.
    void address_changed();
    // The view's wake-up for the watch (SettingsView::schedule_watch).
    void watch_tick() { watch.tick(); }
    // The operator asks to close the window: true when it may close now. During a
    // short send it answers false and closes the window once the send has ended;
    // during a long one it asks whether to close anyway: Yes ends the program at once,
    // No keeps the window and the send goes on.
    bool may_close();

    bool is_sending() const { return sending; }
    // Every send of the session, one row each, its watch's outcome filled in when it
    // comes; kept in memory only, for the window's "Save record…".
    const SendRecord& record() const { return record_; }
    bool is_watching() const { return watch.is_watching(); }

  private:
    // The view's translation point as a function.
    Translate translator() const;
    // Asks about the problems; No puts the focus in the first field named.
    bool confirm_send(const std::vector<ValueProblem>& problems);
    // `ip` is the address the block gives the printer, remembered once it is sent;
    // empty when not known.
    void start_send(const WifiCommandBlock& message, const PrinterEntry& printer,
                    const std::string& ip);
    // Asks whether to close during a long send; true when the window may close now.
    bool ask_to_close();
    std::chrono::steady_clock::duration send_time() const;

    SettingsView& view;
    SerialNumberReader serial_number;
    Clock now;
    // The printer of the most recent click, shared with its running cycle, which
    // holds it for as long as it runs, whatever happens to the window.
    std::shared_ptr<Printer> dev;
    bool sending = false;
    std::chrono::steady_clock::time_point send_started{};
    // The seconds the status line shows for the running send; 0 before it counts.
    long long seconds_shown = 0;
    // What the running send gives to which printer.
    SentAddress in_flight;
    SentAddresses sent;
    // A click came while the printer list was still on its way.
    bool click_waiting_for_list = false;
    // The operator closed the window during a send, which closes it once the send ends.
    bool close_requested = false;
    // The question about a close during a long send is showing.
    bool asking_to_close = false;
    WindowWatch watch;
    // The netmask the running send gives, and whether something answered at its
    // address before it.
    std::string in_flight_netmask;
    bool in_flight_answered_before = false;
    SendRecord record_;
    // The running send's row, without its time and outcome.
    SendRecordRow row_in_flight;
    // The row whose watch runs.
    std::optional<std::size_t> watched_row;
};
