// The watch for a printer after its send, on a clock the test drives: when it looks,
// what it says while it waits, and how it ends.
#include "network/printer_watch.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using TimePoint = PrinterWatch::TimePoint;

// Not the clock's zero: a count taken from the epoch instead of from the send would read 1000 s
// too high.
const TimePoint sent{seconds(1000)};

// The message depends on the time passed in, so a test can ask for the text at a later moment
// without driving the watch there.
std::string text(const PrinterWatch& watch, TimePoint now) {
    return english(watch.message(now));
}

// Runs the watch as its driver would, each look returning what `seen` says for the
// second it starts in and lasting `look_time`, until the watch is over or `until`.
// Returns the seconds (after the send) at which the looks started.
std::vector<long long> drive(PrinterWatch& watch, const std::function<LookResult(long long)>& seen,
                             milliseconds look_time, TimePoint until) {
    std::vector<long long> starts;
    TimePoint now = sent;
    while (now < until) {
        // The update comes before the question whether a look is due, because reaching the limit
        // ends the watch and no look may start after that.
        watch.update(now);
        if (watch.look_due(now)) {
            const long long second = std::chrono::floor<seconds>(now - sent).count();
            starts.push_back(second);
            watch.look_started(now);
            // The clock moves on while the look runs, so look_finished gets a later time than
            // look_started. The result is chosen by the second in which the look began.
            now += look_time;
            watch.look_finished(seen(second), now);
            // Goes round again so that update sees the time after the look before the next step is
            // asked for.
            continue;
        }
        // Without a next step the watch is over, and waiting longer would change nothing.
        const auto next = watch.next_step();
        if (!next) {
            break;
        }
        // The next step may already lie in the past after a long look; max keeps the clock from
        // running backwards.
        now = std::max(now, *next);
    }
    return starts;
}

TEST(PrinterWatchTest, LooksOnceASecondUntilThePrinterAnswers) {
    PrinterWatch watch("192.168.1.100", "192.168.1.0/24", sent);
    EXPECT_EQ(text(watch, sent), "Waiting for 192.168.1.100 to answer on the network… 0 s");
    // Seconds 0 to 30 are silent and second 31 answers, which makes 32 looks. Each takes 20 ms,
    // yet the starts stay on whole seconds and do not drift.
    const auto starts = drive(
        watch,
        [](long long second) { return second < 31 ? LookResult::silent : LookResult::answered; },
        milliseconds(20), sent + seconds(200));
    ASSERT_EQ(starts.size(), 32u);
    for (std::size_t index = 0; index < starts.size(); ++index) {
        EXPECT_EQ(starts[index], static_cast<long long>(index));
    }
    EXPECT_EQ(watch.state(), PrinterWatch::State::answered);
    EXPECT_FALSE(watch.next_step());
    // Asked at 90 s, the text still says 31 s: the time is fixed when the answer comes.
    EXPECT_EQ(text(watch, sent + seconds(90)),
              "192.168.1.100 answers on the network (31 s after the send).");
}

TEST(PrinterWatchTest, WaitingCountsTheSecondsSinceTheSend) {
    PrinterWatch watch("10.0.0.7", "10.0.0.0/8", sent);
    watch.look_started(sent);
    watch.look_finished(LookResult::silent, sent + milliseconds(5));
    // The next look is timed from the start of the last one, not from its end at 5 ms, which would
    // give 1.005 s.
    EXPECT_EQ(watch.next_step(), sent + seconds(1));
    // Seconds are rounded down: 1999 ms after the send shows as 1 s.
    EXPECT_EQ(text(watch, sent + milliseconds(1999)),
              "Waiting for 10.0.0.7 to answer on the network… 1 s");
}

TEST(PrinterWatchTest, GivesUpAtTheLimitAndSaysWhatToCheck) {
    PrinterWatch watch("192.168.1.100", "192.168.1.0/24", sent, seconds(5));
    const auto starts = drive(
        watch, [](long long) { return LookResult::silent; }, milliseconds(3), sent + seconds(60));
    // No look at second 5: the limit is reached there, and the watch gives up before another look
    // is due.
    EXPECT_EQ(starts, (std::vector<long long>{0, 1, 2, 3, 4}));
    EXPECT_EQ(watch.state(), PrinterWatch::State::gave_up);
    EXPECT_EQ(text(watch, sent + seconds(6)),
              "192.168.1.100 did not answer within 5 s: check the network name and passphrase; "
              "some printers join only after they are switched off and on.");
}

TEST(PrinterWatchTest, ALookThatTakesItsWholeBoundIsFollowedAtOnce) {
    // The looks last look_bound, the longest they may take. A new one starts as soon as the last
    // has ended if its time has come, so no second is left out up to the limit of 4 s.
    PrinterWatch watch("192.168.1.100", "192.168.1.0/24", sent, seconds(4));
    const auto starts = drive(
        watch, [](long long) { return LookResult::silent; }, look_bound, sent + seconds(60));
    EXPECT_EQ(starts, (std::vector<long long>{0, 1, 2, 3}));
    EXPECT_EQ(watch.state(), PrinterWatch::State::gave_up);
}

TEST(PrinterWatchTest, ALookStartedBeforeTheLimitCountsWhenItAnswersAfterIt) {
    PrinterWatch watch("192.168.1.100", "192.168.1.0/24", sent, seconds(3));
    watch.look_started(sent + milliseconds(2900));
    // The limit of 3 s has passed, but the look begun at 2.9 s is still running, so the watch must
    // stay open for its result.
    watch.update(sent + seconds(4));
    EXPECT_TRUE(watch.is_watching());
    watch.look_finished(LookResult::answered, sent + milliseconds(3100));
    EXPECT_EQ(watch.state(), PrinterWatch::State::answered);
    // The 3 s come from the end of the look, at 3.1 s. Its start at 2.9 s would round down to 2.
    EXPECT_EQ(text(watch, sent + seconds(4)),
              "192.168.1.100 answers on the network (3 s after the send).");
}

TEST(PrinterWatchTest, AWatchThatStartsLaterCountsFromTheSendAndWaitsItsLimitFromTheStart) {
    // The first of a row of printers, watched once the last has been sent.
    PrinterWatch watch("192.168.1.100", "192.168.1.0/24", sent, seconds(3), sent + seconds(2));
    EXPECT_FALSE(watch.look_due(sent + seconds(1)));
    // Before its start the watch has one thing to wait for, the start itself, so a driver can
    // sleep until then.
    EXPECT_EQ(watch.next_step(), sent + seconds(2));
    watch.look_started(sent + seconds(2));
    watch.look_finished(LookResult::silent, sent + seconds(2));
    // The limit of 3 s runs from the start at 2 s and so ends at 5 s; 4999 ms is the last
    // millisecond before it. Counted from the send, it would have ended at 3 s.
    watch.update(sent + milliseconds(4999));
    EXPECT_TRUE(watch.is_watching());
    // The text counts from the send, hence 4 s and not the 2 s since the start.
    EXPECT_EQ(text(watch, sent + milliseconds(4999)),
              "Waiting for 192.168.1.100 to answer on the network… 4 s");
    watch.look_started(sent + seconds(4));
    watch.look_finished(LookResult::answered, sent + seconds(4));
    EXPECT_EQ(text(watch, sent + seconds(5)),
              "192.168.1.100 answers on the network (4 s after the send).");
}

TEST(PrinterWatchTest, OffTheNetworkAtTheFirstLookItSaysSoOnceAndStops) {
    PrinterWatch watch("192.168.1.100", "192.168.1.0/24", sent);
    const auto starts = drive(
        watch, [](long long) { return LookResult::off_network; }, milliseconds(1),
        sent + seconds(200));
    // A computer that is off the network at the first look cannot learn anything by waiting, so
    // one look is enough to end the watch.
    EXPECT_EQ(starts, std::vector<long long>{0});
    EXPECT_EQ(watch.state(), PrinterWatch::State::off_network);
    EXPECT_EQ(text(watch, sent + seconds(3)),
              "This computer is not on 192.168.1.0/24 and cannot see whether the printer joins.");
}

TEST(PrinterWatchTest, LeavingTheNetworkDuringTheWatchCountsAsNoAnswer) {
    PrinterWatch watch("192.168.1.100", "192.168.1.0/24", sent, seconds(10));
    // Looks 3 to 5 report off_network after three silent ones. Unlike at the first look, this does
    // not end the watch, and the answer at second 6 still counts, within the limit of 10 s.
    drive(
        watch,
        [](long long second) {
            return second < 3   ? LookResult::silent
                   : second < 6 ? LookResult::off_network
                                : LookResult::answered;
        },
        milliseconds(1), sent + seconds(60));
    EXPECT_EQ(watch.state(), PrinterWatch::State::answered);
}

// From a computer with no address in the printer's network (the command line looks by
// any route): silence is no sign of wrong settings, and no route ends the watch at once.
TEST(PrinterWatchTest, FromOutsideTheNetworkSilenceAndNoRouteSayThatThisComputerCannotSee) {
    const std::string cannot_see =
        "This computer is not on 10.20.0.0/24 and cannot see whether the printer joins.";
    // Silence ends in the same state, gave_up, as it does inside the network, but the text
    // differs: it must not blame the network name or the passphrase.
    PrinterWatch silent = PrinterWatch::from_outside("10.20.0.5", "10.20.0.0/24", sent, seconds(3));
    EXPECT_EQ(drive(
                  silent, [](long long) { return LookResult::silent; }, milliseconds(2),
                  sent + seconds(60)),
              (std::vector<long long>{0, 1, 2}));
    EXPECT_EQ(silent.state(), PrinterWatch::State::gave_up);
    EXPECT_EQ(text(silent, sent + seconds(4)), cannot_see);

    PrinterWatch unreachable =
        PrinterWatch::from_outside("10.20.0.5", "10.20.0.0/24", sent, seconds(30));
    // The looks take no time here, so the loop ends only because next_step is empty after the
    // first no_route.
    EXPECT_EQ(drive(
                  unreachable, [](long long) { return LookResult::no_route; }, milliseconds(0),
                  sent + seconds(60)),
              std::vector<long long>{0});
    EXPECT_EQ(unreachable.state(), PrinterWatch::State::no_route);
    // The same sentence with its full stop cut off and the reason added.
    EXPECT_EQ(text(unreachable, sent),
              cannot_see.substr(0, cannot_see.size() - 1) + ": no route leads there.");

    // A route that comes later, and a printer that answers by it.
    PrinterWatch routed =
        PrinterWatch::from_outside("10.20.0.5", "10.20.0.0/24", sent, seconds(30));
    // No route at seconds 2 and 3, after silent looks, is passed over like silence; it ended the
    // watch above because it came at the first look.
    drive(
        routed,
        [](long long second) {
            return second < 2   ? LookResult::silent
                   : second < 4 ? LookResult::no_route
                                : LookResult::answered;
        },
        milliseconds(1), sent + seconds(60));
    EXPECT_EQ(routed.state(), PrinterWatch::State::answered);
    EXPECT_EQ(text(routed, sent + seconds(9)),
              "10.20.0.5 answers on the network (4 s after the send).");

    // On the network, no route is just no answer, and silence blames the settings.
    PrinterWatch inside("192.168.1.100", "192.168.1.0/24", sent, seconds(2));
    drive(
        inside, [](long long) { return LookResult::no_route; }, milliseconds(1),
        sent + seconds(60));
    EXPECT_EQ(inside.state(), PrinterWatch::State::gave_up);
    // rfind with position 0 matches only at the beginning, so this compares the start of the text
    // and leaves its end open.
    EXPECT_EQ(text(inside, sent + seconds(3))
                  .rfind("192.168.1.100 did not answer within 2 s: "
                         "check the network name and passphrase",
                         0),
              0u);
}

TEST(PrinterWatchTest, CancelledItIgnoresTheLookStillRunning) {
    PrinterWatch watch("192.168.1.100", "192.168.1.0/24", sent);
    watch.look_started(sent);
    watch.cancel();
    // A look cannot be called back once it runs, so its result may arrive after cancel. The state
    // must stay cancelled even when that result is an answer.
    watch.look_finished(LookResult::answered, sent + milliseconds(10));
    EXPECT_EQ(watch.state(), PrinterWatch::State::cancelled);
    EXPECT_FALSE(watch.look_due(sent + seconds(2)));
    EXPECT_FALSE(watch.next_step());
    EXPECT_EQ(text(watch, sent + seconds(2)), "");
}

TEST(PrinterWatchTest, SomethingAnsweringBeforeTheSendMeansNoWatch) {
    // The watch is created in its final state: no look ever falls due, and an answer from the
    // other device cannot be taken for the printer's.
    const PrinterWatch watch = PrinterWatch::cannot_tell("192.168.1.100", sent);
    EXPECT_EQ(watch.state(), PrinterWatch::State::cannot_tell);
    EXPECT_FALSE(watch.look_due(sent));
    EXPECT_FALSE(watch.next_step());
    EXPECT_EQ(text(watch, sent),
              "Something already answered at 192.168.1.100 before the send, so this computer "
              "cannot tell the printer from it and does not watch for it.");
}

TEST(PrinterWatchTest, TheTestSettingTurnsTheLookOffOrShortensTheWait) {
    struct Case {
        const char* value;
        bool looks;
        long long limit;
    };
    // Null stands for a setting that is not there. Only "off" turns the looks off, and only a
    // whole number above zero sets the limit; "0", "-3" and "5s" fall back to 120 s, so the 5 in
    // "5s" is not taken on its own.
    for (const Case& c :
         {Case{nullptr, true, 120}, Case{"", true, 120}, Case{"off", false, 120},
          Case{"5", true, 5}, Case{"0", true, 120}, Case{"5s", true, 120}, Case{"-3", true, 120}}) {
        const WatchSettings settings = watch_settings_from(c.value);
        EXPECT_EQ(settings.looks, c.looks) << (c.value ? c.value : "unset");
        EXPECT_EQ(settings.limit.count(), c.limit) << (c.value ? c.value : "unset");
    }
}

}  // namespace
