#include "click/window_watch.hpp"

#include <algorithm>

#include "click/send_record.hpp"

WindowWatch::WindowWatch(SettingsView& view, Clock now, WatchSettings settings)
    : view(view), now(std::move(now)), settings(settings) {}

void WindowWatch::form_changed(const std::string& ip, const std::string& netmask) {
    if (!settings.looks) {
        return;
    }
    const std::optional<PrinterNetwork> target = printer_network(ip, netmask);
    if (pre_look && target && pre_look->target.address == target->address &&
        pre_look->target.mask == target->mask) {
        return;
    }
    // A click that waited for the look at the address it held is dropped with it: it
    // goes on only with the values it was made with, and the operator is still typing.
    click_waiting = false;
    if (!target) {
        pre_look.reset();
        return;
    }
    pre_look = PreLook{};
    pre_look->target = *target;
    pre_look->since = now();
    pre_look->generation = ++pre_look_generation;
    schedule_next();
}

std::optional<bool> WindowWatch::answers_before_send(const std::string& ip,
                                                     const std::string& netmask) {
    if (!settings.looks) {
        return false;
    }
    const std::optional<PrinterNetwork> target = printer_network(ip, netmask);
    if (!target) {
        return false;
    }
    if (!pre_look || pre_look->target.address != target->address ||
        pre_look->target.mask != target->mask) {
        form_changed(ip, netmask);
    }
    const bool stale = pre_look->result && now() - pre_look->finished > fresh_for;
    if (pre_look->running || !pre_look->result || stale) {
        click_waiting = true;
        if (!pre_look->running) {
            start_pre_look();
        }
        return std::nullopt;
    }
    return pre_look->result == LookResult::answered;
}

void WindowWatch::start_pre_look() {
    pre_look->running = true;
    pre_look->result.reset();
    const int generation = pre_look->generation;
    const PrinterNetwork target = pre_look->target;
    view.start_look([target] { return look_from_this_network(target); },
                    [this, generation](LookResult result) {
                        if (!pre_look || pre_look->generation != generation) {
                            return;
                        }
                        pre_look->running = false;
                        pre_look->result = result;
                        pre_look->finished = now();
                        if (click_waiting) {
                            click_waiting = false;
                            if (look_for_click_done) {
                                look_for_click_done();
                            }
                        }
                    });
}

std::string WindowWatch::send_done(const std::string& line, const std::string& ip,
                                   const std::string& netmask, bool answered_before) {
    cancel();
    const std::optional<PrinterNetwork> target = printer_network(ip, netmask);
    if (!settings.looks) {
        return record_words::not_watched_window_off;
    }
    if (!target) {
        return record_words::not_watched_no_address;
    }
    sent_line = line;
    watched = *target;
    watch = answered_before
                ? PrinterWatch::cannot_tell(target->shown_address(), now())
                : PrinterWatch(target->shown_address(), target->name(), now(), settings.limit);
    show_watch(true);
    start_watch_look();
    return network_outcome(*watch);
}

void WindowWatch::cancel() {
    if (watch) {
        if (watch->is_watching()) {
            // No count that has stopped moving: the send's own line stays.
            view.show_progress(sent_line);
        }
        if (watch->is_watching()) {
            watch->cancel();
            report_end();
        }
        watch.reset();
    }
    ++watch_generation;
}

void WindowWatch::start_watch_look() {
    const auto moment = now();
    if (!watch || !watch->look_due(moment)) {
        return;
    }
    watch->look_started(moment);
    const int generation = watch_generation;
    view.start_look([network = watched] { return look_from_this_network(network); },
                    [this, generation](LookResult result) {
                        if (!watch || generation != watch_generation) {
                            return;
                        }
                        watch->look_finished(result, now());
                        // While it waits, the line changes with each second's tick.
                        if (!watch->is_watching()) {
                            show_watch(true);
                            report_end();
                        }
                        schedule_next();
                    });
}

void WindowWatch::tick() {
    const auto moment = now();
    if (pre_look && !pre_look->running && !pre_look->result && moment - pre_look->since >= settle) {
        start_pre_look();
    }
    if (watch && watch->is_watching()) {
        watch->update(moment);
        if (watch->look_due(moment)) {
            show_watch(false);
            start_watch_look();
        } else if (!watch->is_watching()) {
            show_watch(true);
            report_end();
        }
    }
    schedule_next();
}

void WindowWatch::show_watch(bool announce) {
    const std::string line =
        shown(watch->message(now()), [this](const char* source) { return view.translate(source); });
    const std::string text = sent_line + "\n" + line;
    if (announce) {
        view.show_status(text);
    } else {
        view.show_progress(text);
    }
}

void WindowWatch::report_end() {
    if (watch_ended) {
        watch_ended(network_outcome(*watch));
    }
}

void WindowWatch::schedule_next() {
    std::optional<std::chrono::steady_clock::time_point> next;
    if (pre_look && !pre_look->running && !pre_look->result) {
        next = pre_look->since + settle;
    }
    if (watch) {
        if (const auto step = watch->next_step()) {
            next = next ? std::min(*next, *step) : *step;
        }
    }
    if (next) {
        view.schedule_watch(std::chrono::ceil<std::chrono::milliseconds>(
            std::max(*next - now(), std::chrono::steady_clock::duration::zero())));
    }
}
