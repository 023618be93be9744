/*
 * Finds out whether devices answer at the printers' addresses, once before the sends and
 * repeatedly after them. Both public functions parse the addresses and hand them to
 * look_side_by_side, which blocks until the slowest look is back. The watch then loops on the
 * calling thread: it updates each printer's watch, reports those that ended, and either looks at
 * the addresses that are due or sleeps until the next step. Printers, watches, addresses and told
 * flags share one index, so every printer needs an entry in each.
 */
#include "network_wait.hpp"

#include <algorithm>
#include <future>
#include <optional>
#include <thread>

#include "click/send_record.hpp"
#include "form/ipv4.hpp"
#include "form/message.hpp"
#include "network/network_look.hpp"

namespace {

// Runs the looks on threads of their own, each bounded, and waits for all of them.
std::vector<LookResult> look_side_by_side(const std::vector<std::uint32_t>& addresses) {
    std::vector<std::future<LookResult>> looks;
    for (const std::uint32_t address : addresses) {
        // Without launch::async the library could put a look off until its get(), and the looks
        // would run one after another.
        looks.push_back(std::async(std::launch::async, [address] { return look_at(address); }));
    }
    std::vector<LookResult> results;
    for (auto& look : looks) {
        // Collected in the order they were started, not the order they finish, so result i belongs
        // to address i; callers rely on that.
        results.push_back(look.get());
    }
    return results;
}

// The watch a printer gets: none when something answered before its send or there is no
// address to look at, one that knows it looks from outside where this computer has no
// address in the printer's network.
PrinterWatch watch_of(const WatchedPrinter& printer, bool has_address, std::chrono::seconds limit,
                      PrinterWatch::TimePoint start) {
    // Tested before the outside case: an earlier answer or a missing address rules out a watch
    // whichever network the printer is in.
    if (printer.answered_before || !has_address) {
        return PrinterWatch::cannot_tell(printer.ip, printer.sent);
    }
    if (printer.outside) {
        return PrinterWatch::from_outside(printer.ip, printer.network, printer.sent, limit, start);
    }
    return PrinterWatch(printer.ip, printer.network, printer.sent, limit, start);
}

}  // namespace

std::vector<bool> answering_now(const std::vector<std::string>& addresses) {
    std::vector<std::uint32_t> looked_at;
    std::vector<std::size_t> positions;
    for (std::size_t index = 0; index < addresses.size(); ++index) {
        if (const auto address = parse_ipv4(addresses[index])) {
            looked_at.push_back(*address);
            positions.push_back(index);
        }
    }
    const std::vector<LookResult> results = look_side_by_side(looked_at);
    std::vector<bool> answering(addresses.size(), false);
    for (std::size_t index = 0; index < results.size(); ++index) {
        answering[positions[index]] = results[index] == LookResult::answered;
    }
    return answering;
}

bool watch_side_by_side(const std::vector<WatchedPrinter>& printers, std::chrono::seconds limit,
                        std::ostream& out, const WatchEnded& ended) {
    using Clock = PrinterWatch::Clock;
    // One start for all the watches, so the limit covers them together and not each in turn.
    const auto start = Clock::now();
    std::vector<PrinterWatch> watches;
    std::vector<std::uint32_t> addresses;
    std::vector<bool> told(printers.size(), false);
    bool all_answered = true;
    for (const WatchedPrinter& printer : printers) {
        const std::optional<std::uint32_t> address = parse_ipv4(printer.ip);
        if (!address) {
            // Sent with --force, but there is no address to look at: no answer can be
            // seen, and none is claimed.
            told[watches.size()] = true;
            all_answered = false;
            out << printer.name << ": " << in_quotes(printer.ip)
                << " is not an IPv4 address, so whether the printer joins cannot be seen"
                << std::endl;
            if (ended) {
                // This printer's watch is not added yet, so the size is still its index.
                ended(watches.size(), record_words::not_watched_no_address);
            }
        }
        // Added even without an address, to keep the indexes in step; the told flag set above
        // keeps the loop from reporting this printer twice.
        watches.push_back(watch_of(printer, address.has_value(), limit, start));
        addresses.push_back(address.value_or(0));
    }
    for (;;) {
        // Taken once a round, so that all watches are judged at the same moment.
        const auto now = Clock::now();
        std::vector<std::size_t> due;
        std::optional<Clock::time_point> next;
        for (std::size_t index = 0; index < watches.size(); ++index) {
            PrinterWatch& watch = watches[index];
            watch.update(now);
            if (!watch.is_watching()) {
                if (!told[index]) {
                    told[index] = true;
                    // A watch that ends in any state but answered makes the final result false for
                    // good.
                    all_answered = all_answered && watch.state() == PrinterWatch::State::answered;
                    out << printers[index].name << ": " << english(watch.message(now)) << std::endl;
                    if (ended) {
                        ended(index, network_outcome(watch));
                    }
                }
            } else if (watch.look_due(now)) {
                due.push_back(index);
            } else if (const auto step = watch.next_step()) {
                // Keeps the earliest step: with steps at 12 s and 15 s the loop sleeps until 12 s.
                next = next ? std::min(*next, *step) : *step;
            }
        }
        if (!due.empty()) {
            std::vector<std::uint32_t> looked_at;
            for (const std::size_t index : due) {
                // Every due watch is told before the looks begin, since the call below blocks.
                watches[index].look_started(now);
                looked_at.push_back(addresses[index]);
            }
            const std::vector<LookResult> results = look_side_by_side(looked_at);
            // A fresh time, because the looks themselves took a while; quick and slow ones alike
            // are marked finished at this moment.
            const auto back = Clock::now();
            for (std::size_t index = 0; index < due.size(); ++index) {
                watches[due[index]].look_finished(results[index], back);
            }
        } else if (next) {
            std::this_thread::sleep_until(*next);
        } else {
            // No look is due and no step is ahead. With no printers this is reached in the first
            // round and returns true.
            return all_answered;
        }
    }
}
