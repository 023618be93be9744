// The window's side of the watch for the printer on the network, for every front end:
// one look at the form's address before a click needs it (once the IP entry has
// settled on an address in a network this computer is on), and after a send the
// driver reported done, the watch, its seconds and its end in the status line under
// the "Sent to the printer at …" line. A new click ends the watch at once; a close
// waits for no look. Looks run off the UI thread through SettingsView::start_look;
// time comes from the clock given, wake-ups through SettingsView::schedule_watch.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "click/settings_view.hpp"
#include "network/network_look.hpp"
#include "network/printer_network.hpp"
#include "network/printer_watch.hpp"

class WindowWatch {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // How long the IP entry holds an address before it is looked at: typing
    // 192.168.1.100 passes through .1 and .10, which are not to be looked at.
    static constexpr std::chrono::milliseconds settle{500};
    // A look older than this is made again for a click.
    static constexpr std::chrono::seconds fresh_for{60};

    WindowWatch(SettingsView& view, Clock now, WatchSettings settings);
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    // Called when a look a click waited for has come back.
    void on_look_for_click(std::function<void()> go_on) { look_for_click_done = std::move(go_on); }
    // Called with the record's network field ("answered 8") when a watch ends.
    void on_watch_end(std::function<void(const std::string&)> ended) {
        watch_ended = std::move(ended);
    }

    // The IP or netmask entry changed.
    void form_changed(const std::string& ip, const std::string& netmask);
    // For a click about to send `ip`: whether something answers there already (false
    // where nothing is looked at), or nullopt while that look is on its way; the click
    // goes on when it comes (on_look_for_click), after at most the look's bound.
    std::optional<bool> answers_before_send(const std::string& ip, const std::string& netmask);
    // A send the driver reported done, whose status line is `sent_line`: the watch
    // starts, or the line says why there is none. Returns the record's network field
    // for the send as it stands now ("watching", or why there is no watch).
    std::string send_done(const std::string& sent_line, const std::string& ip,
                          const std::string& netmask, bool answered_before);
    // A new click: the watch ends at once, leaving the send's line in the status line;
    // its look still running is forgotten.
    void cancel();
    // SettingsView::schedule_watch's wake-up.
    void tick();

    bool is_watching() const { return watch && watch->is_watching(); }

  private:
    struct PreLook {
        PrinterNetwork target;
        // The entry holds the target since.
        std::chrono::steady_clock::time_point since;
        bool running = false;
        std::optional<LookResult> result;
        std::chrono::steady_clock::time_point finished;
        int generation = 0;
    };

    void start_pre_look();
    void start_watch_look();
    void show_watch(bool announce);
    void schedule_next();
    // The watch is over: its outcome goes to the record.
    void report_end();

    SettingsView& view;
    Clock now;
    WatchSettings settings;
    std::function<void()> look_for_click_done;
    std::function<void(const std::string&)> watch_ended;
    // The address the form holds, as it was last looked at or is to be.
    std::optional<PreLook> pre_look;
    bool click_waiting = false;
    std::optional<PrinterWatch> watch;
    PrinterNetwork watched;
    std::string sent_line;
    // Tells the looks of one watch from those of an earlier one.
    int watch_generation = 0;
    int pre_look_generation = 0;
};
