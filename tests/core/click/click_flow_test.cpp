// The order of a click, through a scripted window: what it shows, asks and focuses,
// and what reaches the recording driver library beside the test.
#include "click/click_flow.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "captured_output.hpp"
#include "fake_driver.hpp"
#include "form/form_texts.hpp"
#include "network/watch_texts.hpp"

using namespace std::chrono_literals;

namespace {

// The last of what the window was shown or the driver was asked: a list left empty by
// a fault fails here, instead of being read past its end.
template <typename Item>
Item last(const std::vector<Item>& items) {
    if (items.empty()) {
        ADD_FAILURE() << "the list is empty";
        return Item{};
    }
    return items.back();
}

// A window that holds the form's values and the printer row as the test sets them,
// answers questions from a script, and notes everything the flow asks of it.
class ScriptedWindow : public SettingsView {
  public:
    WifiSettings form{"192.168.1.100", "255.255.255.0", "192.168.1.1", "Office", "hunter2secret"};
    std::optional<PrinterEntry> printer = PrinterEntry{"USB", PrinterChoice::usb(), {}};
    bool listing = false;
    const char* unchosen_error = form_texts::choose_printer_error;
    std::deque<bool> answers;

    std::vector<std::string> errors;
    std::vector<std::string> questions;
    std::vector<std::string> focus;
    std::vector<std::string> statuses;
    std::optional<bool> busy;
    // The busy state, the focus during a send and the announcements, in their order.
    std::vector<std::string> steps;
    std::function<SendOutcome()> running_cycle;
    int closes = 0;
    // The delays of the ticks asked for, in order.
    std::vector<std::chrono::milliseconds> ticks;
    int program_ends = 0;
    // Runs while a question shows, as the UI thread's events do under a modal box.
    std::function<void()> during_question;

    // A made-up language that marks every translated text: «text».
    bool marked_language = false;
    std::string translate(const char* source) const override {
        return marked_language ? std::string("\u00ab") + source + "\u00bb" : source;
    }
    WifiSettings values() const override { return form; }
    std::optional<PrinterEntry> chosen_printer() const override { return printer; }
    bool is_listing_printers() const override { return listing; }
    const char* nothing_chosen_error() const override { return unchosen_error; }
    void show_error(const std::string& text) override { errors.push_back(text); }
    bool ask(const std::string& title, const std::string& question) override {
        questions.push_back(title + "|" + question);
        if (during_question) {
            std::exchange(during_question, nullptr)();
        }
        if (answers.empty()) {
            throw std::logic_error("an unexpected question: " + question);
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void focus_field(FormField field) override {
        static const char* names[] = {"ip", "netmask", "gateway", "ssid", "password"};
        focus.push_back(names[static_cast<int>(field)]);
    }
    void focus_printer_row() override { focus.push_back("printer"); }
    void show_busy(bool shown) override {
        busy = shown;
        steps.push_back(shown ? "busy" : "not busy");
    }
    void hold_focus_during_send() override { steps.push_back("focus held"); }
    void return_focus_to_button() override { steps.push_back("focus back to the button"); }
    void show_status(const std::string& text) override {
        statuses.push_back(text);
        steps.push_back("announce " + text);
    }
    void start_send(std::function<SendOutcome()> cycle) override {
        if (running_cycle) {
            throw std::logic_error("a second send started while one runs");
        }
        running_cycle = std::move(cycle);
    }
    void close() override { ++closes; }
    void schedule_tick(std::chrono::milliseconds delay) override { ticks.push_back(delay); }
    void end_program() override { ++program_ends; }

    // The watch's looks wait for the test's answer: no packet leaves a scripted window.
    struct PendingLook {
        std::function<void(LookResult)> done;
    };
    std::vector<PendingLook> looks;
    std::vector<std::string> progress;
    std::chrono::steady_clock::time_point now{std::chrono::seconds(5000)};
    std::optional<std::chrono::steady_clock::time_point> wake_at;
    bool looks_expected = false;

    void show_progress(const std::string& text) override { progress.push_back(text); }
    // As a window does when no thread can be started for a look: it finds nothing,
    // at once.
    bool looks_cannot_start = false;
    void start_look(std::function<LookResult()>, std::function<void(LookResult)> done) override {
        if (!looks_expected) {
            throw std::logic_error("a look at the network that nobody expected");
        }
        if (looks_cannot_start) {
            done(LookResult::silent);
            return;
        }
        looks.push_back({std::move(done)});
    }
    void schedule_watch(std::chrono::milliseconds delay) override { wake_at = now + delay; }

    // Answers a look still running, the oldest unless told.
    void answer_look(LookResult result, std::size_t index = 0) {
        if (index >= looks.size()) {
            throw std::logic_error("no such look is running");
        }
        auto done = std::move(looks[index].done);
        looks.erase(looks.begin() + static_cast<std::ptrdiff_t>(index));
        done(result);
    }
    // Lets the clock run to the wake-up the flow asked for, and wakes it.
    bool wake(ClickFlow& flow) {
        if (!wake_at) {
            return false;
        }
        now = std::max(now, *wake_at);
        wake_at.reset();
        flow.watch_tick();
        return true;
    }

    bool send_started() const { return static_cast<bool>(running_cycle); }
    // Runs the cycle the flow started, as a worker would, and hands its outcome back.
    void finish_send(ClickFlow& flow) {
        const SendOutcome outcome = running_cycle();
        running_cycle = nullptr;
        flow.send_finished(outcome);
    }
};

class ClickFlowTest : public testing::Test {
  protected:
    void SetUp() override { driver.reset(); }

    FakeDriver driver;
    CapturedOutput output;
    ScriptedWindow window;
    // The time the flow reads, moved on by the test.
    std::chrono::steady_clock::time_point now{};
    // These cases look at no network.
    ClickFlow flow{window, serial_number_now, [this] { return now; }, WatchSettings{false}};
};

TEST_F(ClickFlowTest, ACompleteFormIsSentToTheChosenPrinter) {
    window.printer = PrinterEntry{"Serial: ttyUSB0", PrinterChoice::serial("ttyUSB0", 57600), {}};
    flow.click();
    ASSERT_TRUE(window.send_started());
    EXPECT_TRUE(flow.is_sending());
    EXPECT_EQ(window.busy, true);
    EXPECT_EQ(window.statuses, std::vector<std::string>{form_texts::sending});
    // Nothing reaches the printer before the worker runs the cycle.
    EXPECT_TRUE(driver.calls().empty());

    window.finish_send(flow);
    EXPECT_FALSE(flow.is_sending());
    EXPECT_EQ(window.busy, false);
    ASSERT_EQ(window.statuses.size(), 2u);
    // A serial port tells only that the bytes went out through it.
    EXPECT_EQ(window.statuses[1].rfind("Sent out through the serial port ttyUSB0 at ", 0), 0u)
        << window.statuses[1];
    EXPECT_NE(window.statuses[1].find(" (192.168.1.100); the port cannot tell whether a printer "
                                      "took the settings."),
              std::string::npos)
        << window.statuses[1];
    const auto calls = driver.calls();
    ASSERT_EQ(driver.function_names(),
              (std::vector<std::string>{"uniOpenCom", "uniWrite", "uniClose"}));
    EXPECT_EQ(calls[0].com_name, "ttyUSB0");
    EXPECT_EQ(calls[0].baudrate, 57600);
    EXPECT_EQ(calls[1].bytes,
              std::string("WLAN SSID \"Office\"\r\nWLAN WPA \"hunter2secret\"\r\n"
                          "WLAN IP \"192.168.1.100\",\"255.255.255.0\",\"192.168.1.1\"\r\n") +
                  '\0');
    EXPECT_TRUE(window.errors.empty());
    EXPECT_TRUE(window.questions.empty());
}

// The focus leaves the button before it is disabled, so that the toolkit passes it to
// no field, and comes back once it is enabled; the outcome is announced after that,
// so that the word on the button's focus does not cut it short. Every outcome alike.
TEST_F(ClickFlowTest, TheStatusLineHoldsTheFocusDuringASendAndTheOutcomeIsAnnouncedLast) {
    struct Case {
        const char* name;
        int open_result;
        int write_result;
        const char* outcome_start;
    };
    const Case cases[] = {
        {"sent", 7, 1, "Sent to the printer at "},
        {"the write refused", 7, 0, "Not sent: "},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        driver.reset_with_write_result(each.open_result, each.write_result);
        ScriptedWindow window;
        ClickFlow flow(window, serial_number_now, std::chrono::steady_clock::now,
                       WatchSettings{false});
        flow.click();
        EXPECT_EQ(window.steps,
                  (std::vector<std::string>{"focus held", "busy",
                                            std::string("announce ") + form_texts::sending}));
        window.steps.clear();
        window.finish_send(flow);
        ASSERT_EQ(window.steps.size(), 3u);
        EXPECT_EQ(window.steps[0], "not busy");
        EXPECT_EQ(window.steps[1], "focus back to the button");
        EXPECT_EQ(window.steps[2].rfind(std::string("announce ") + each.outcome_start, 0), 0u)
            << window.steps[2];
        // No field was given the focus on the way.
        EXPECT_TRUE(window.focus.empty());
    }
}

TEST_F(ClickFlowTest, AnEmptyFieldShowsTheErrorBoxAndSendsNothing) {
    const std::pair<std::string WifiSettings::*, const char*> fields[] = {
        {&WifiSettings::ip, "ip"},
        {&WifiSettings::netmask, "netmask"},
        {&WifiSettings::gateway, "gateway"},
        {&WifiSettings::ssid, "ssid"},
        {&WifiSettings::password, "password"},
    };
    for (const auto& [field, name] : fields) {
        SCOPED_TRACE(name);
        ScriptedWindow window;
        ClickFlow flow(window, serial_number_now, std::chrono::steady_clock::now,
                       WatchSettings{false});
        window.form.*field = "";
        flow.click();
        EXPECT_EQ(window.errors, std::vector<std::string>{form_texts::incomplete_error});
        EXPECT_FALSE(window.send_started());
        // The box gone, the operator is put in the empty field.
        EXPECT_EQ(window.focus, std::vector<std::string>{name});
        EXPECT_TRUE(window.statuses.empty());
        EXPECT_TRUE(window.steps.empty());
    }
    // Of several empty fields, the first in the form's order.
    ScriptedWindow window;
    ClickFlow flow(window, serial_number_now, std::chrono::steady_clock::now, WatchSettings{false});
    window.form.password = "";
    window.form.netmask = "";
    flow.click();
    EXPECT_EQ(window.focus, std::vector<std::string>{"netmask"});
}

TEST_F(ClickFlowTest, AControlCharacterShowsItsErrorBox) {
    window.form.ssid = "Office\nWLAN SSID \"evil\"";
    flow.click();
    EXPECT_EQ(window.errors, std::vector<std::string>{form_texts::control_characters_error});
    EXPECT_FALSE(window.send_started());
}

TEST_F(ClickFlowTest, AClickBeforeTheFirstListWaitsForIt) {
    window.printer.reset();
    window.listing = true;
    flow.click();
    EXPECT_TRUE(window.errors.empty());
    EXPECT_FALSE(window.send_started());

    // The list arrives with one printer, chosen.
    window.listing = false;
    window.printer = PrinterEntry{"Serial: ttyS1", PrinterChoice::serial("ttyS1", 19200), {}};
    flow.printers_listed();
    ASSERT_TRUE(window.send_started());
    window.finish_send(flow);
    EXPECT_EQ(driver.function_names(),
              (std::vector<std::string>{"uniOpenCom", "uniWrite", "uniClose"}));

    // A later list starts nothing of its own.
    flow.printers_listed();
    EXPECT_FALSE(window.send_started());
}

// A box's own event loop delivers the list and further clicks while the question of a
// click shows: none of them starts a second question or a second send, and the held
// click is not replayed later either.
TEST_F(ClickFlowTest, OneClickIsOneCycleWhateverComesWhileItAsks) {
    struct Case {
        const char* name;
        std::function<void(ClickFlow&, ScriptedWindow&)> during_question;
    };
    const auto list_arrives = [](ClickFlow& flow, ScriptedWindow& window) {
        window.listing = false;
        flow.printers_listed();
    };
    for (const Case& c : {
             Case{"the list arrives", list_arrives},
             Case{"another click", [](ClickFlow&flow, ScriptedWindow&) { flow.click(); }},
             Case{"another click, then the list",
                  [&](ClickFlow&flow, ScriptedWindow&window) {
                      flow.click();
                      list_arrives(flow, window);
                  }},
         }) {
        SCOPED_TRACE(c.name);
        driver.reset();
        ScriptedWindow window;
        ClickFlow flow(window, serial_number_now, std::chrono::steady_clock::now,
                       WatchSettings{false});
        // The first click comes before the list and is held.
        window.printer.reset();
        window.listing = true;
        flow.click();
        ASSERT_FALSE(window.send_started());
        // The operator picks the printer and clicks again; a value looks wrong.
        window.printer = PrinterEntry{"Serial: ttyS1", PrinterChoice::serial("ttyS1", 19200), {}};
        window.form.gateway = "10.0.0.1";
        window.during_question = [&] { c.during_question(flow, window); };
        // A second answer would let a second cycle through, where it is the fault.
        window.answers = {true, true};
        flow.click();
        EXPECT_EQ(window.questions.size(), 1u);
        EXPECT_EQ(window.answers.size(), 1u);
        ASSERT_TRUE(window.send_started());
        window.finish_send(flow);
        EXPECT_EQ(driver.function_names(),
                  (std::vector<std::string>{"uniOpenCom", "uniWrite", "uniClose"}));
        EXPECT_EQ(last(window.statuses).rfind("Sent out through the serial port ttyS1 at ", 0), 0u);
        // Nothing held is left to start later.
        window.listing = false;
        flow.printers_listed();
        EXPECT_FALSE(window.send_started());
        EXPECT_EQ(window.questions.size(), 1u);
    }
}

TEST_F(ClickFlowTest, AHeldClickThatStillFindsNoChoiceAsksForOne) {
    window.printer.reset();
    window.listing = true;
    flow.click();
    window.listing = false;
    flow.printers_listed();
    EXPECT_EQ(window.errors, std::vector<std::string>{form_texts::choose_printer_error});
    EXPECT_EQ(window.focus, std::vector<std::string>{"printer"});
    EXPECT_FALSE(window.send_started());
}

TEST_F(ClickFlowTest, TwoPrintersAndNoChoiceAskForOneWithTheFocusOnTheRow) {
    window.printer.reset();
    flow.click();
    EXPECT_EQ(window.errors, std::vector<std::string>{form_texts::choose_printer_error});
    EXPECT_EQ(window.focus, std::vector<std::string>{"printer"});
    EXPECT_FALSE(window.send_started());
}

// A click with nothing chosen says what the row lists: nothing at all (and where a
// serial port would come from), serial ports but no USB printer, or several printers.
TEST_F(ClickFlowTest, AClickWithNothingChosenSaysWhatIsConnected) {
    const FoundUsbPrinter lp0{"lp0", "/dev/usb/lp0", "", "", false};
    const FoundUsbPrinter lp1{"lp1", "/dev/usb/lp1", "", "", false};
    struct Case {
        ConnectedDevices devices;
        const char* error;
    };
    for (const Case& c : {
             Case{{{}, {}}, form_texts::no_printer_error},
             Case{{{}, {"ttyS0"}}, form_texts::no_usb_printer_error},
             Case{{{lp0, lp1}, {"ttyS0"}}, form_texts::choose_printer_error},
         }) {
        SCOPED_TRACE(c.error);
        ScriptedWindow window;
        ClickFlow flow(window, serial_number_now, std::chrono::steady_clock::now,
                       WatchSettings{false});
        const PrinterList list = make_printer_list(c.devices, true);
        ASSERT_FALSE(list.chosen);
        window.printer.reset();
        window.unchosen_error = list.nothing_chosen_error;
        flow.click();
        EXPECT_EQ(window.errors, std::vector<std::string>{c.error});
        EXPECT_EQ(window.focus, std::vector<std::string>{"printer"});
        EXPECT_FALSE(window.send_started());
    }
}

TEST_F(ClickFlowTest, ValuesThatLookWrongAskFirst) {
    window.form.gateway = "10.0.0.1";
    window.form.password = "short";
    const std::string question = std::string(form_texts::check_title) + "|" +
                                 "Gateway: '10.0.0.1' is not in the printer's network "
                                 "192.168.1.0/24.\n"
                                 "Password: a WPA passphrase has 8 to 63 characters (or is a "
                                 "key of exactly 64 hexadecimal digits).\n\nSend anyway?";

    // No: nothing sent, the focus in the first field named.
    window.answers = {false};
    flow.click();
    EXPECT_EQ(window.questions, std::vector<std::string>{question});
    EXPECT_EQ(window.focus, std::vector<std::string>{"gateway"});
    EXPECT_FALSE(window.send_started());

    // Yes: sent exactly as typed.
    window.answers = {true};
    flow.click();
    ASSERT_TRUE(window.send_started());
    window.finish_send(flow);
    const auto calls = driver.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_NE(calls[1].bytes.find("WLAN WPA \"short\"\r\n"), std::string::npos);
    EXPECT_NE(calls[1].bytes.find("\"10.0.0.1\"\r\n"), std::string::npos);
    EXPECT_EQ(window.focus, std::vector<std::string>{"gateway"});
}

TEST_F(ClickFlowTest, AClickDuringASendDoesNothing) {
    flow.click();
    ASSERT_TRUE(window.send_started());
    window.form.ssid = "";
    flow.click();
    flow.set_wifi();
    EXPECT_TRUE(window.errors.empty());
    EXPECT_EQ(window.statuses.size(), 1u);
    window.finish_send(flow);
    EXPECT_EQ(driver.function_names(),
              (std::vector<std::string>{"uniOpenUsb", "uniWrite", "uniClose"}));
}

TEST_F(ClickFlowTest, ACloseDuringASendWaitsForItsOutcome) {
    EXPECT_TRUE(flow.may_close());
    flow.click();
    EXPECT_FALSE(flow.may_close());
    EXPECT_FALSE(flow.may_close());
    EXPECT_EQ(window.closes, 0);
    window.finish_send(flow);
    // The outcome is shown, the printer has seen its close, then the window closes once.
    ASSERT_FALSE(window.statuses.empty());
    EXPECT_EQ(last(window.statuses).rfind("Sent to the printer at ", 0), 0u);
    ASSERT_FALSE(driver.function_names().empty());
    EXPECT_EQ(last(driver.function_names()), "uniClose");
    EXPECT_EQ(window.closes, 1);
    EXPECT_TRUE(flow.may_close());
}

TEST_F(ClickFlowTest, ALongSendCountsItsSeconds) {
    flow.click();
    ASSERT_TRUE(window.send_started());
    EXPECT_EQ(window.ticks, std::vector<std::chrono::milliseconds>{2000ms});

    // A tick that comes early changes nothing and asks for the rest.
    now += 1500ms;
    flow.tick();
    EXPECT_EQ(window.statuses, std::vector<std::string>{"Sending\u2026"});
    EXPECT_TRUE(window.progress.empty());
    EXPECT_EQ(last(window.ticks), 500ms);

    // From 2 s on, each full second, and the next tick when the next one is full: a
    // count that screen readers are not told of each second (they heard "Sending…").
    const std::pair<std::chrono::milliseconds, const char*> steps[] = {
        {500ms, "Sending\u2026 2 s"},
        {1000ms, "Sending\u2026 3 s"},
        {9250ms, "Sending\u2026 12 s"}};
    for (const auto& [step, status] : steps) {
        now += step;
        flow.tick();
        EXPECT_EQ(last(window.progress), status);
    }
    EXPECT_EQ(window.statuses, std::vector<std::string>{"Sending\u2026"});
    EXPECT_EQ(last(window.ticks), 750ms);
    // Within the same second nothing is shown again.
    const std::size_t shown = window.progress.size();
    now += 500ms;
    flow.tick();
    EXPECT_EQ(window.progress.size(), shown);
    EXPECT_EQ(last(window.ticks), 250ms);

    // The outcome replaces the count, and a tick after it does nothing.
    window.finish_send(flow);
    EXPECT_EQ(last(window.statuses).rfind("Sent to the printer at ", 0), 0u);
    const std::size_t ticks = window.ticks.size();
    now += 1s;
    flow.tick();
    EXPECT_EQ(last(window.statuses).rfind("Sent to the printer at ", 0), 0u);
    EXPECT_EQ(window.ticks.size(), ticks);

    // The next send (to the next printer of a row) counts from its own start.
    window.form.ip = "192.168.1.101";
    flow.click();
    now += 2s;
    flow.tick();
    EXPECT_EQ(last(window.progress), "Sending\u2026 2 s");
}

// A close during the first seconds of a send waits for it, as any close during a
// send did, even when the send then runs long.
TEST_F(ClickFlowTest, ACloseEarlyInASendClosesOnceItEnds) {
    flow.click();
    now += 1900ms;
    EXPECT_FALSE(flow.may_close());
    now += 10s;
    flow.tick();
    EXPECT_EQ(last(window.progress), "Sending\u2026 11 s");
    EXPECT_TRUE(window.questions.empty());
    EXPECT_EQ(window.closes, 0);
    window.finish_send(flow);
    EXPECT_EQ(window.closes, 1);
    EXPECT_EQ(window.program_ends, 0);
}

TEST_F(ClickFlowTest, ACloseDuringALongSendAsksAndYesEndsTheProgram) {
    flow.click();
    now += 12500ms;
    window.answers = {true};
    EXPECT_FALSE(flow.may_close());
    EXPECT_EQ(window.questions,
              std::vector<std::string>{
                  "Still sending|The printer has not finished taking the settings (for 12 s). "
                  "Close anyway? The settings may not have reached it."});
    EXPECT_EQ(window.program_ends, 1);
    EXPECT_EQ(window.closes, 0);
    // The cycle was never waited for: it has not even reached the driver here.
    EXPECT_TRUE(window.send_started());
    EXPECT_TRUE(driver.calls().empty());
}

TEST_F(ClickFlowTest, NoKeepsTheWindowAndShowsTheLateOutcome) {
    flow.click();
    // A close held back early goes with the answer No as well.
    now += 1s;
    EXPECT_FALSE(flow.may_close());
    now += 3s;
    window.answers = {false};
    EXPECT_FALSE(flow.may_close());
    ASSERT_EQ(window.questions.size(), 1u);
    EXPECT_NE(window.questions[0].find("(for 4 s)"), std::string::npos) << window.questions[0];
    EXPECT_EQ(window.program_ends, 0);

    window.finish_send(flow);
    EXPECT_EQ(last(window.statuses).rfind("Sent to the printer at ", 0), 0u);
    EXPECT_EQ(driver.function_names(),
              (std::vector<std::string>{"uniOpenUsb", "uniWrite", "uniClose"}));
    EXPECT_EQ(window.closes, 0);
    EXPECT_TRUE(flow.may_close());

    // Every close of a long send asks again.
    window.form.ip = "192.168.1.101";
    flow.click();
    now += 5s;
    window.answers = {false};
    EXPECT_FALSE(flow.may_close());
    EXPECT_EQ(window.questions.size(), 2u);
}

// The window's events go on under the question: a send that ends meanwhile shows its
// outcome, and a second close asks nothing more.
TEST_F(ClickFlowTest, WhatHappensWhileTheQuestionShows) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        ScriptedWindow window;
        ClickFlow flow(
            window, serial_number_now, [this] { return now; }, WatchSettings{false});
        flow.click();
        now += 1s;
        EXPECT_FALSE(flow.may_close());
        now += 5s;
        window.during_question = [&] {
            EXPECT_FALSE(flow.may_close());
            window.finish_send(flow);
            EXPECT_EQ(window.closes, 0);
        };
        window.answers = {yes};
        // Yes after the send has ended is an ordinary close; No keeps the window.
        EXPECT_EQ(flow.may_close(), yes);
        EXPECT_EQ(window.questions.size(), 1u);
        EXPECT_EQ(window.program_ends, 0);
        EXPECT_EQ(window.closes, 0);
        EXPECT_EQ(last(window.statuses).rfind("Sent to the printer at ", 0), 0u);
    }
}

TEST_F(ClickFlowTest, ASendWhoseWriteIsRefusedSaysWhy) {
    driver.reset_with_write_result(7, 0);
    flow.click();
    window.finish_send(flow);
    ASSERT_FALSE(window.statuses.empty());
    EXPECT_EQ(last(window.statuses),
              "Not sent: the printer did not take the settings (is it connected and switched on?)");
    EXPECT_EQ(window.busy, false);
    EXPECT_EQ(output.out().find("Send succeed"), std::string::npos);
}

// One row of printers: each printer as the list names it.
PrinterEntry usb_printer(const std::string& node, const std::string& serial_number) {
    return {"USB: Acme Receipt 80 (" + node + ")", PrinterChoice::usb(), serial_number};
}

TEST_F(ClickFlowTest, TheStatusNamesTheAddressSent) {
    window.form.ip = "192.168.1.57";
    flow.click();
    window.finish_send(flow);
    ASSERT_FALSE(window.statuses.empty());
    const std::string& status = last(window.statuses);
    EXPECT_EQ(status.rfind("Sent to the printer at ", 0), 0u) << status;
    EXPECT_EQ(status.substr(status.size() - 16), " (192.168.1.57).") << status;
}

TEST_F(ClickFlowTest, AnAddressSentToAnotherPrinterIsAskedAbout) {
    window.printer = usb_printer("lp0", "A1");
    flow.click();
    window.finish_send(flow);
    ASSERT_TRUE(window.questions.empty());

    // The next printer on the same port, the IP entry forgotten: asked, naming the
    // earlier printer; No sends nothing and selects the IP entry.
    window.printer = usb_printer("lp0", "B2");
    window.answers = {false};
    flow.click();
    ASSERT_EQ(window.questions.size(), 1u);
    const std::string& question = window.questions[0];
    EXPECT_EQ(question.rfind("Check the settings|IP: '192.168.1.100' was sent to USB: Acme Receipt "
                             "80 (lp0) at ",
                             0),
              0u)
        << question;
    EXPECT_EQ(question.substr(question.size() - 14), "\n\nSend anyway?");
    EXPECT_EQ(window.focus, std::vector<std::string>{"ip"});
    EXPECT_FALSE(window.send_started());

    // Yes sends it all the same.
    window.answers = {true};
    flow.click();
    ASSERT_TRUE(window.send_started());
    window.finish_send(flow);
    EXPECT_EQ(driver.function_names().size(), 6u);
}

TEST_F(ClickFlowTest, TheAddressQuestionComesAmongTheIpsLines) {
    window.printer = usb_printer("lp0", "");
    window.form.ip = "192.168.1.0";
    window.answers = {true};
    flow.click();
    window.finish_send(flow);

    // A printer that cannot be told from the first, and a gateway outside the network.
    window.form.gateway = "10.0.0.1";
    window.answers = {false};
    flow.click();
    ASSERT_EQ(window.questions.size(), 2u);
    const std::string& question = window.questions[1];
    const auto network = question.find("IP: '192.168.1.0' is the address of the network");
    const auto earlier = question.find("IP: '192.168.1.0' was sent to USB: Acme Receipt 80 (lp0)");
    const auto gateway = question.find("Gateway: '10.0.0.1' is not in the printer's network");
    EXPECT_LT(network, earlier);
    EXPECT_LT(earlier, gateway);
    EXPECT_NE(gateway, std::string::npos);
    EXPECT_EQ(window.focus, std::vector<std::string>{"ip"});
}

TEST_F(ClickFlowTest, TheSameKnownPrinterAgainAsksNothing) {
    window.printer = usb_printer("lp0", "A1");
    flow.click();
    window.finish_send(flow);
    // Plugged into another port: still the printer with serial number A1.
    window.printer = usb_printer("lp1", "A1");
    flow.click();
    EXPECT_TRUE(window.questions.empty());
    EXPECT_TRUE(window.send_started());
}

// Which printer a click would reach is read at the click, not taken from the list:
// printer B plugged in where A was (lp0 again) before the list was read again.
TEST_F(ClickFlowTest, ThePrinterBehindTheChosenEntryIsReadAtTheClick) {
    std::string plugged_in = "A1";
    ClickFlow reading_flow(
        window,
        [&plugged_in](const PrinterEntry& entry) {
            EXPECT_EQ(entry.label, "USB: Acme Receipt 80 (lp0)");
            return plugged_in;
        },
        std::chrono::steady_clock::now, WatchSettings{false});
    window.printer = usb_printer("lp0", "A1");
    reading_flow.click();
    window.finish_send(reading_flow);
    ASSERT_TRUE(window.questions.empty());

    // The list still says A1.
    plugged_in = "B2";
    window.answers = {false};
    reading_flow.click();
    ASSERT_EQ(window.questions.size(), 1u);
    EXPECT_NE(
        window.questions[0].find("IP: '192.168.1.100' was sent to USB: Acme Receipt 80 (lp0)"),
        std::string::npos)
        << window.questions[0];
    EXPECT_FALSE(window.send_started());

    // Printer A back in its place asks nothing.
    plugged_in = "A1";
    reading_flow.click();
    EXPECT_EQ(window.questions.size(), 1u);
    EXPECT_TRUE(window.send_started());
}

TEST_F(ClickFlowTest, OnlyAnAddressThatReachedAPrinterIsRemembered) {
    driver.reset_with_write_result(7, 0);
    window.printer = usb_printer("lp0", "");
    flow.click();
    window.finish_send(flow);
    ASSERT_FALSE(window.statuses.empty());
    EXPECT_EQ(last(window.statuses),
              "Not sent: the printer did not take the settings (is it connected and switched on?)");

    driver.reset();
    window.printer = usb_printer("lp1", "");
    flow.click();
    EXPECT_TRUE(window.questions.empty());
    EXPECT_TRUE(window.send_started());
}

// Every text the flow shows passes the window's translation point as a whole
// sentence, the values put in afterwards; the bytes sent stay as typed.
TEST_F(ClickFlowTest, EveryTextShownGoesThroughTheTranslationPoint) {
    window.marked_language = true;
    window.form.ssid = "";
    flow.click();
    EXPECT_EQ(window.errors, std::vector<std::string>{"\u00abPlease input all items!\u00bb"});

    window.form.ssid = "Office";
    window.printer.reset();
    flow.click();
    ASSERT_FALSE(window.errors.empty());
    EXPECT_EQ(last(window.errors), "\u00abPlease choose the printer!\u00bb");

    window.printer = usb_printer("lp0", "");
    window.printer->name = {"USB: %1 (%2)", {"Acme Receipt 80", "lp0"}};
    window.form.gateway = "10.0.0.1";
    window.answers = {true};
    flow.click();
    ASSERT_EQ(window.questions.size(), 1u);
    EXPECT_EQ(window.questions[0],
              "\u00abCheck the settings\u00bb|\u00abGateway: '10.0.0.1' is not in the printer's "
              "network 192.168.1.0/24.\u00bb\n\n\u00abSend anyway?\u00bb");
    ASSERT_FALSE(window.statuses.empty());
    EXPECT_EQ(last(window.statuses), "\u00abSending\u2026\u00bb");
    now += 3s;
    flow.tick();
    ASSERT_FALSE(window.progress.empty());
    EXPECT_EQ(last(window.progress), "\u00abSending\u2026 3 s\u00bb");
    window.answers = {false};
    flow.may_close();
    EXPECT_EQ(last(window.questions),
              "\u00abStill sending\u00bb|\u00abThe printer has not finished taking the settings "
              "(for 3 s). Close anyway? The settings may not have reached it.\u00bb");
    window.finish_send(flow);
    ASSERT_FALSE(window.statuses.empty());
    const std::string& status = last(window.statuses);
    EXPECT_EQ(status.rfind("\u00abSent to the printer at ", 0), 0u) << status;
    EXPECT_EQ(status.substr(status.size() - 19), " (192.168.1.100).\u00bb") << status;
    EXPECT_NE(driver.calls()[1].bytes.find("WLAN SSID \"Office\"\r\n"), std::string::npos);

    // The earlier printer is named as the window shows it.
    window.printer = usb_printer("lp1", "");
    window.answers = {false};
    flow.click();
    ASSERT_EQ(window.questions.size(), 3u);
    EXPECT_NE(window.questions[2].find("\u00abIP: '192.168.1.100' was sent to \u00abUSB: Acme "
                                       "Receipt 80 (lp0)\u00bb at "),
              std::string::npos)
        << window.questions[2];

    // Words from the driver stay as they are, inside the translated sentence.
    driver.reset_with_write_result(7, 0);
    window.form.ip = "192.168.1.101";
    window.form.gateway = "192.168.1.1";
    flow.click();
    window.finish_send(flow);
    ASSERT_FALSE(window.statuses.empty());
    EXPECT_EQ(last(window.statuses),
              "\u00abNot sent: \u00abthe printer did not take the settings (is it connected and "
              "switched on?)\u00bb\u00bb");
}

TEST_F(ClickFlowTest, WhatAClickThrowsEndsTheClickOnStandardError) {
    window.form.gateway = "10.0.0.1";
    // No answer in the script: the question throws.
    flow.click();
    EXPECT_NE(output.err().find("Set Wi-Fi failed: an unexpected question: "), std::string::npos)
        << output.err();
    EXPECT_FALSE(window.send_started());
    EXPECT_FALSE(flow.is_sending());
}

}  // namespace

namespace {

// The watch for the printer on the network, on the test's clock.
class WatchFlowTest : public testing::Test {
  protected:
    void SetUp() override {
        driver.reset();
        window.looks_expected = true;
    }

    // The form's address settles and is looked at; the look says `result`.
    void settle_and_look(LookResult result) {
        flow.address_changed();
        ASSERT_TRUE(window.looks.empty()) << "looked at before the address settled";
        ASSERT_TRUE(window.wake(flow));
        ASSERT_EQ(window.looks.size(), 1u);
        window.answer_look(result);
    }

    // Clicks and finishes the send; no question is expected.
    void send() {
        flow.click();
        ASSERT_TRUE(window.send_started());
        window.finish_send(flow);
    }

    FakeDriver driver;
    CapturedOutput output;
    ScriptedWindow window;
    ClickFlow flow{window, serial_number_now, [this] { return window.now; },
                   WatchSettings{true, std::chrono::seconds(5)}};
};

TEST_F(WatchFlowTest, TheStatusLineFollowsThePrinterUntilItAnswers) {
    settle_and_look(LookResult::silent);
    send();
    ASSERT_EQ(window.statuses.size(), 3u);
    const std::string sent_line = window.statuses[1];
    EXPECT_EQ(sent_line.rfind("Sent to the printer at ", 0), 0u);
    EXPECT_EQ(window.statuses[2],
              sent_line + "\nWaiting for 192.168.1.100 to answer on the network… 0 s");
    // The first look at once, then one a second.
    for (int second = 1; second <= 3; ++second) {
        ASSERT_EQ(window.looks.size(), 1u);
        window.answer_look(LookResult::silent);
        ASSERT_TRUE(window.wake(flow));
        EXPECT_EQ(last(window.progress),
                  sent_line + "\nWaiting for 192.168.1.100 to answer on the network… " +
                      std::to_string(second) + " s");
    }
    window.now += std::chrono::milliseconds(400);
    window.answer_look(LookResult::answered);
    EXPECT_EQ(last(window.statuses),
              sent_line + "\n192.168.1.100 answers on the network (3 s after the send).");
    EXPECT_FALSE(flow.is_watching());
    // Only the start and the end are announced; the seconds are not.
    EXPECT_EQ(window.statuses.size(), 4u);
    EXPECT_EQ(window.progress.size(), 3u);
}

TEST_F(WatchFlowTest, APrinterThatNeverAnswersIsGivenUpAtTheLimit) {
    settle_and_look(LookResult::silent);
    send();
    int looks = 0;
    while (flow.is_watching()) {
        if (!window.looks.empty()) {
            ++looks;
            window.answer_look(LookResult::silent);
        }
        ASSERT_TRUE(window.wake(flow));
    }
    EXPECT_EQ(looks, 5);
    EXPECT_NE(last(window.statuses)
                  .find("\n192.168.1.100 did not answer within 5 s: check the network name and "
                        "passphrase; some printers join only after they are switched off and on."),
              std::string::npos)
        << last(window.statuses);
}

TEST_F(WatchFlowTest, SomethingAnsweringBeforeTheSendIsAskedAboutAndNotWatched) {
    settle_and_look(LookResult::answered);
    window.answers = {false};
    flow.click();
    ASSERT_EQ(window.questions.size(), 1u);
    EXPECT_NE(window.questions[0].find(
                  "|Something already answers at 192.168.1.100 on this network; if it is not this "
                  "printer, two devices will share one address.\n"),
              std::string::npos)
        << window.questions[0];
    EXPECT_EQ(window.focus, std::vector<std::string>{"ip"});
    EXPECT_FALSE(window.send_started());

    window.answers = {true};
    flow.click();
    ASSERT_TRUE(window.send_started());
    window.finish_send(flow);
    EXPECT_TRUE(window.looks.empty());
    EXPECT_FALSE(flow.is_watching());
    EXPECT_NE(last(window.statuses)
                  .find("\nSomething already answered at 192.168.1.100 before the send, so this "
                        "computer cannot tell the printer from it and does not watch for it."),
              std::string::npos);
}

TEST_F(WatchFlowTest, TheSamePrinterSetUpAgainIsNotAskedAbout) {
    window.printer = PrinterEntry{"USB: Acme (lp0)", PrinterChoice::usb(), "A1"};
    settle_and_look(LookResult::silent);
    send();
    window.answer_look(LookResult::answered);
    // A minute later it is looked at again for the next click, and answers: itself.
    window.now += std::chrono::seconds(61);
    flow.click();
    ASSERT_EQ(window.looks.size(), 1u);
    window.answer_look(LookResult::answered);
    EXPECT_TRUE(window.questions.empty());
    ASSERT_TRUE(window.send_started());
    // It answered with its old settings, so an answer now would prove nothing about the
    // new ones: not watched, and said so, rather than "answers … 0 s after the send".
    window.finish_send(flow);
    EXPECT_FALSE(flow.is_watching());
    EXPECT_TRUE(window.looks.empty());
    EXPECT_NE(last(window.statuses)
                  .find("\nSomething already answered at 192.168.1.100 "
                        "before the send"),
              std::string::npos)
        << last(window.statuses);
}

TEST_F(WatchFlowTest, AClickWaitsForTheLookAtItsAddress) {
    // Clicked before the address settled: the look starts at once and the click goes
    // on when it comes back.
    flow.address_changed();
    flow.click();
    ASSERT_EQ(window.looks.size(), 1u);
    EXPECT_FALSE(window.send_started());
    window.answer_look(LookResult::silent);
    EXPECT_TRUE(window.send_started());
    EXPECT_TRUE(window.questions.empty());
}

// No thread can be started for the look at the address: it finds nothing at once, and
// the click goes on to one send, as when the look finds nothing.
TEST_F(WatchFlowTest, ALookThatCannotStartLetsTheClickGoOnOnce) {
    window.looks_cannot_start = true;
    flow.address_changed();
    flow.click();
    ASSERT_TRUE(window.send_started());
    EXPECT_TRUE(window.questions.empty());
    window.finish_send(flow);
    EXPECT_EQ(driver.function_names(),
              (std::vector<std::string>{"uniOpenUsb", "uniWrite", "uniClose"}));
    // The watch's own looks find nothing either, and it goes on to its end.
    for (int wake = 0; wake < 20 && window.wake(flow); ++wake) {
    }
    EXPECT_FALSE(flow.is_watching());
    EXPECT_NE(last(window.statuses).find("did not answer"), std::string::npos)
        << last(window.statuses);
}

// A click that waits for the look at its address is dropped once the address changes:
// it never sends, later, values typed after it.
TEST_F(WatchFlowTest, AWaitingClickIsDroppedWhenTheAddressChanges) {
    for (const char* typed : {"192.168.1.12", ""}) {
        SCOPED_TRACE(typed);
        ScriptedWindow window;
        window.looks_expected = true;
        ClickFlow flow{window, serial_number_now, [&window] { return window.now; },
                       WatchSettings{true, std::chrono::seconds(5)}};
        flow.address_changed();
        flow.click();
        ASSERT_EQ(window.looks.size(), 1u);
        window.form.ip = typed;
        flow.address_changed();
        window.answer_look(LookResult::silent);
        // The new address settles and is looked at; its answer sends nothing.
        for (int wake = 0; wake < 10 && window.wake(flow); ++wake) {
            while (!window.looks.empty()) {
                window.answer_look(LookResult::silent);
            }
        }
        EXPECT_FALSE(window.send_started());
        EXPECT_TRUE(window.questions.empty());
    }
}

TEST_F(WatchFlowTest, OffTheNetworkTheStatusLineSaysSoOnce) {
    settle_and_look(LookResult::off_network);
    send();
    window.answer_look(LookResult::off_network);
    EXPECT_EQ(last(window.statuses).substr(last(window.statuses).find('\n') + 1),
              "This computer is not on 192.168.1.0/24 and cannot see whether the printer joins.");
    EXPECT_FALSE(flow.is_watching());
    EXPECT_FALSE(window.wake(flow) && !window.looks.empty());
}

TEST_F(WatchFlowTest, ANewSendEndsTheWatchAtOnce) {
    settle_and_look(LookResult::silent);
    send();
    ASSERT_TRUE(flow.is_watching());
    // The next printer's address, looked at while the watch's look at .100 runs.
    window.form.ip = "192.168.1.101";
    flow.address_changed();
    ASSERT_TRUE(window.wake(flow));
    ASSERT_EQ(window.looks.size(), 2u);
    window.answer_look(LookResult::silent, 1);
    flow.click();
    ASSERT_TRUE(window.send_started());
    EXPECT_FALSE(flow.is_watching());
    // The look at .100 comes back late: forgotten.
    window.answer_look(LookResult::answered);
    EXPECT_EQ(last(window.statuses), form_texts::sending);
    EXPECT_FALSE(window.wake_at && window.wake(flow) && !window.looks.empty());
}

// Any new click ends the watch at once, one the form refuses too; the status line
// keeps the send's own line, without a count that no longer moves.
TEST_F(WatchFlowTest, AClickRefusedByTheFormEndsTheWatchAtOnce) {
    settle_and_look(LookResult::silent);
    send();
    ASSERT_TRUE(flow.is_watching());
    const std::string sent_line = window.statuses[1];
    window.form.ssid = "";
    flow.click();
    EXPECT_EQ(window.errors.size(), 1u);
    EXPECT_FALSE(flow.is_watching());
    EXPECT_EQ(last(window.progress), sent_line);
    // Its look, still running, comes back to nothing.
    const std::size_t shown = window.progress.size() + window.statuses.size();
    window.answer_look(LookResult::answered);
    EXPECT_EQ(window.progress.size() + window.statuses.size(), shown);
    EXPECT_FALSE(window.wake(flow) && flow.is_watching());
}

TEST_F(WatchFlowTest, ACloseDuringTheWatchWaitsForNothing) {
    settle_and_look(LookResult::silent);
    send();
    ASSERT_TRUE(flow.is_watching());
    EXPECT_TRUE(flow.may_close());
}

TEST_F(WatchFlowTest, ASendNotDoneIsNotWatched) {
    driver.reset_with_write_result(7, 0);
    settle_and_look(LookResult::silent);
    send();
    EXPECT_TRUE(window.looks.empty());
    EXPECT_FALSE(flow.is_watching());
    EXPECT_EQ(last(window.statuses).rfind("Not sent: ", 0), 0u);
}

}  // namespace

namespace {

// Each send's row in the session's record: the printer, the values but the
// passphrase, the outcome, and the watch's end once it comes.
TEST_F(WatchFlowTest, TheRecordKeepsEverySendAndEachWatchEndsItsRow) {
    window.printer = PrinterEntry{"Serial: ttyUSB0", PrinterChoice::serial("ttyUSB0", 19200), {}};
    EXPECT_TRUE(flow.record().empty());
    settle_and_look(LookResult::silent);
    send();
    ASSERT_EQ(flow.record().rows().size(), 1u);
    const SendRecordRow first = flow.record().rows()[0];
    EXPECT_EQ(first.device, "ttyUSB0");
    EXPECT_EQ(first.name, "Serial: ttyUSB0");
    EXPECT_EQ(first.ip, "192.168.1.100");
    EXPECT_EQ(first.netmask, "255.255.255.0");
    EXPECT_EQ(first.gateway, "192.168.1.1");
    EXPECT_EQ(first.ssid, "Office");
    EXPECT_EQ(first.result, "sent");
    EXPECT_EQ(first.reason, "");
    EXPECT_EQ(first.network, "watching");
    EXPECT_EQ(flow.record().csv(true).find(window.form.password), std::string::npos);
    // A serial port's adapter is not the printer: no serial number.
    EXPECT_EQ(first.serial_number, "");

    window.now += std::chrono::seconds(2);
    window.answer_look(LookResult::answered);
    EXPECT_EQ(flow.record().rows()[0].network, "answered 2");

    // A send that fails is not watched; a new send ends the watch before it.
    window.form.ip = "192.168.1.101";
    settle_and_look(LookResult::silent);
    send();
    ASSERT_TRUE(flow.is_watching());
    // The next address is looked at while the watch's look at .101 runs.
    window.form.ip = "192.168.1.102";
    flow.address_changed();
    ASSERT_TRUE(window.wake(flow));
    ASSERT_EQ(window.looks.size(), 2u);
    window.answer_look(LookResult::silent, 1);
    driver.reset_with_write_result(7, 0);
    send();
    ASSERT_EQ(flow.record().rows().size(), 3u);
    EXPECT_EQ(flow.record().rows()[1].network,
              "not watched: the watch ended before the printer answered");
    EXPECT_EQ(flow.record().rows()[2].result, "not sent");
    EXPECT_EQ(flow.record().rows()[2].reason,
              "the printer did not take the settings (is it connected and switched on?)");
    EXPECT_EQ(flow.record().rows()[2].network, "not watched: not sent");
    EXPECT_EQ(flow.record().rows()[0].network, "answered 2");
}

TEST_F(WatchFlowTest, ARowWhoseWatchGivesUpSaysNoAnswer) {
    settle_and_look(LookResult::silent);
    send();
    while (flow.is_watching()) {
        if (!window.looks.empty()) {
            window.answer_look(LookResult::silent);
        }
        ASSERT_TRUE(window.wake(flow));
    }
    ASSERT_EQ(flow.record().rows().size(), 1u);
    EXPECT_EQ(flow.record().rows()[0].network, "no answer");
}

TEST_F(ClickFlowTest, WithoutLooksTheRecordSaysTheWindowDoesNotLook) {
    flow.click();
    window.finish_send(flow);
    ASSERT_EQ(flow.record().rows().size(), 1u);
    EXPECT_EQ(flow.record().rows()[0].network, "not watched: the window does not look");
    EXPECT_EQ(flow.record().rows()[0].device, "");
}

}  // namespace
