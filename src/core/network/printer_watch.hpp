// The watch for one printer after its send: a look at its address once a second, from
// the end of the send until a device answers there or the limit has passed. It holds
// the watch's state and words what it sees; whoever drives it (the window's flow, the
// command line) runs each look off any UI thread and tells it the time, so that it is
// tested with a clock the test drives.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "form/message.hpp"
#include "network/network_look.hpp"

class PrinterWatch {
  public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;

    static constexpr std::chrono::seconds default_limit{120};
    static constexpr std::chrono::seconds look_interval{1};

    enum class State {
        watching,
        // A device answered at the address.
        answered,
        // Nothing answered within the limit.
        gave_up,
        // This computer is not on the printer's network: it did not look.
        off_network,
        // Watched from outside the printer's network, whose first look found no route
        // there.
        no_route,
        // Something answered there before the send: the printer cannot be told from it.
        cannot_tell,
        // A new send, a close or the program's end ended it.
        cancelled,
    };

    // Watches `address` ("192.168.1.100", in `network`, "192.168.1.0/24") after its send,
    // which ended at `sent`: looks from `start` (the send's end, unless given) for at
    // most `limit`. The seconds it tells are counted from the send.
    PrinterWatch(std::string address, std::string network, TimePoint sent,
                 std::chrono::seconds limit = default_limit,
                 std::optional<TimePoint> start = std::nullopt);
    // No watch: something answered at `address` before the send.
    static PrinterWatch cannot_tell(std::string address, TimePoint sent);
    // A watch by any route from a computer that has no address in `network`: a printer
    // that does not answer may be one this computer cannot see, so the watch says that
    // instead of blaming the settings; a first look that finds no route ends it.
    static PrinterWatch from_outside(std::string address, std::string network, TimePoint sent,
                                     std::chrono::seconds limit,
                                     std::optional<TimePoint> start = std::nullopt);

    State state() const { return state_; }
    bool is_watching() const { return state_ == State::watching; }
    // Made with from_outside: this computer has no address in the printer's network.
    bool is_outside() const { return outside; }
    bool is_looking() const { return looking; }
    std::chrono::seconds limit() const { return limit_; }
    // How long after the send the device answered; meaningful once answered.
    Clock::duration answered_after() const { return answered_at - sent; }

    // True when a look is to start now: watching, none running, its second has come
    // and the limit has not passed.
    bool look_due(TimePoint now) const;
    void look_started(TimePoint now);
    // What the running look saw, and when it came back. The first look finding this
    // computer off the printer's network (or, from outside, no route to it) ends the
    // watch; a later one (the computer left the network meanwhile) counts as no answer.
    void look_finished(LookResult result, TimePoint now);
    // Gives up once the limit has passed with no look running.
    void update(TimePoint now);
    void cancel();
    // When there is next something to do (a look, or giving up); nullopt while a look
    // runs, and once the watch is over.
    std::optional<TimePoint> next_step() const;

    // What the watch sees at `now`, as a sentence of watch_texts: the seconds waited
    // while it waits, then whether the printer answered. Empty once cancelled.
    Message message(TimePoint now) const;

  private:
    std::string address;
    std::string network;
    TimePoint sent;
    std::chrono::seconds limit_;
    TimePoint deadline;
    State state_ = State::watching;
    bool outside = false;
    bool looking = false;
    int looks_finished = 0;
    // The second whose look comes next.
    TimePoint next_look;
    TimePoint answered_at{};
};

// The watch's limit and whether the window looks at all: 120 s, unless the test-only
// variable WIFI_SETTING_TOOL_TEST_WATCH says "off" (the window sends nothing to the
// network: tests outside a network namespace of their own) or a whole number of
// seconds (tests that watch a printer never answering).
struct WatchSettings {
    bool looks = true;
    std::chrono::seconds limit = PrinterWatch::default_limit;
};
WatchSettings window_watch_settings();
// The settings that a value of that variable (nullptr: unset) stands for.
WatchSettings watch_settings_from(const char* value);
