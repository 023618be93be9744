/*
 * Follows the wait for the printer after a send, as a state machine that reads no clock and makes
 * no look itself: the caller passes in the time and the results. The caller asks look_due, reports
 * look_started, makes the look and hands its result to look_finished; next_step says when to come
 * back, and update ends the wait at the deadline. Once the state has left watching, no look is due
 * and late results change nothing.
 */
#include "network/printer_watch.hpp"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "network/watch_texts.hpp"

namespace {

// Rounds down, so 2.9 seconds read "2"; a time before the start reads "0".
std::string whole_seconds(std::chrono::steady_clock::duration duration) {
    return std::to_string(
        std::max<long long>(0, std::chrono::floor<std::chrono::seconds>(duration).count()));
}

}  // namespace

// The deadline and the first look count from start where one is given, while the seconds shown
// count from sent. With start 5 seconds after the send and a limit of 60, the watch ends 65
// seconds after the send.
PrinterWatch::PrinterWatch(std::string address, std::string network, TimePoint sent,
                           std::chrono::seconds limit, std::optional<TimePoint> start)
    : address(std::move(address)),
      network(std::move(network)),
      sent(sent),
      limit_(limit),
      deadline(start.value_or(sent) + limit),
      next_look(start.value_or(sent)) {}

// The state is final from the outset, so the limit of 0 is never used.
PrinterWatch PrinterWatch::cannot_tell(std::string address, TimePoint sent) {
    PrinterWatch watch(std::move(address), {}, sent, std::chrono::seconds(0));
    watch.state_ = State::cannot_tell;
    return watch;
}

PrinterWatch PrinterWatch::from_outside(std::string address, std::string network, TimePoint sent,
                                        std::chrono::seconds limit,
                                        std::optional<TimePoint> start) {
    PrinterWatch watch(std::move(address), std::move(network), sent, limit, start);
    watch.outside = true;
    return watch;
}

bool PrinterWatch::look_due(TimePoint now) const {
    return state_ == State::watching && !looking && now >= next_look && now < deadline;
}

void PrinterWatch::look_started(TimePoint now) {
    looking = true;
    // Once a second, counted from the send: a look that took its whole bound is
    // followed by the next at once.
    while (next_look <= now) {
        // Turns that were missed are skipped, not made up for.
        next_look += look_interval;
    }
}

void PrinterWatch::look_finished(LookResult result, TimePoint now) {
    // A result without a started look is dropped.
    if (!looking) {
        return;
    }
    looking = false;
    // True for the first finished look only, as the old count is compared.
    const bool first = looks_finished++ == 0;
    // A watch cancelled while its look ran stays cancelled, even if the printer answered.
    if (state_ != State::watching) {
        return;
    }
    if (result == LookResult::answered) {
        state_ = State::answered;
        answered_at = now;
    } else if (result == LookResult::off_network && first) {
        // Only the first look can end the watch this way; later the same result counts as silence
        // and the watch goes on.
        state_ = State::off_network;
    } else if (result == LookResult::no_route && first && outside) {
        state_ = State::no_route;
    } else {
        // The deadline may have passed during the look, when update held back; now it can give up.
        update(now);
    }
}

void PrinterWatch::update(TimePoint now) {
    // A running look is waited for, so an answer that arrives just after the deadline still
    // counts.
    if (state_ == State::watching && !looking && now >= deadline) {
        state_ = State::gave_up;
    }
}

void PrinterWatch::cancel() {
    state_ = State::cancelled;
}

std::optional<PrinterWatch::TimePoint> PrinterWatch::next_step() const {
    // While a look runs, its end is the next event, so there is no time to wake for.
    if (state_ != State::watching || looking) {
        return std::nullopt;
    }
    // When the next look would fall after the deadline, the caller wakes at the deadline to give
    // up.
    return std::min(next_look, deadline);
}

Message PrinterWatch::message(TimePoint now) const {
    switch (state_) {
        case State::watching:
            return {watch_texts::waiting, {address, whole_seconds(now - sent)}};
        case State::answered:
            // Uses the time of the answer, not now, so the text stays the same however late it is
            // asked for.
            return {watch_texts::answered, {address, whole_seconds(answered_at - sent)}};
        case State::gave_up:
            // From outside, silence says nothing about the settings.
            if (outside) {
                return {watch_texts::off_network, {network}};
            }
            return {watch_texts::gave_up, {address, std::to_string(limit_.count())}};
        case State::off_network:
            return {watch_texts::off_network, {network}};
        case State::no_route:
            return {watch_texts::no_route, {network}};
        case State::cannot_tell:
            return {watch_texts::cannot_tell, {address}};
        case State::cancelled:
            break;
    }
    return verbatim({});
}

WatchSettings window_watch_settings() {
    return watch_settings_from(std::getenv("WIFI_SETTING_TOOL_TEST_WATCH"));
}

// Null or empty keeps the defaults, "off" turns the looks off, and "5" sets a limit of 5 seconds.
// "5s", "0" and "-3" leave the default limit.
WatchSettings watch_settings_from(const char* value) {
    WatchSettings settings;
    if (value == nullptr || *value == '\0') {
        return settings;
    }
    if (std::string_view(value) == "off") {
        settings.looks = false;
        return settings;
    }
    char* end = nullptr;
    const long seconds = std::strtol(value, &end, 10);
    // Text without leading digits leaves end at its first character, so this test rejects it too.
    if (*end == '\0' && seconds > 0) {
        settings.limit = std::chrono::seconds(seconds);
    }
    return settings;
}
