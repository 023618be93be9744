#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QIcon>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <fstream>

#include "captured_output.hpp"
#include "fake_driver.hpp"
#include "network_name_box.hpp"
#include "thread_start_failure.hpp"
#include "window_fixture.hpp"

using namespace std::chrono_literals;

namespace {

// Holds the recording library's uniWrite until release(): a printer that takes its
// time.
class HeldWrites {
  public:
    // The file's existence is the signal and the variable tells the library where to look. The
    // file is made first, so the variable never names one that is not there yet. Create the object
    // before the click, or the write may already be through.
    HeldWrites() : file_(folder_.filePath("hold").toStdString()) {
        std::ofstream{file_};
        setenv("TAVROLINK_FAKE_HOLD", file_.c_str(), 1);
    }
    // Also runs when a failed QVERIFY leaves the test early; otherwise the worker would stay stuck
    // in uniWrite. A second release() does no harm: std::remove merely reports that the file is
    // gone.
    ~HeldWrites() {
        release();
        unsetenv("TAVROLINK_FAKE_HOLD");
    }
    // A copy would release the write and clear the variable when it died, while the first object
    // still counted on both.
    HeldWrites(const HeldWrites&) = delete;
    HeldWrites& operator=(const HeldWrites&) = delete;
    void release() { std::remove(file_.c_str()); }

  private:
    // Must stay ahead of file_, whose path is built from it. Members die in reverse order, so the
    // folder is removed last.
    QTemporaryDir folder_;
    std::string file_;
};

}  // namespace

class WifiSettingToolTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this before every test function and every data row, so calls().empty() and
    // fixed indices hold no matter what ran earlier.
    void init() { driver.reset(); }

    void initial_form_data();
    void initial_form();
    void window_title_and_button();
    void labels_right_aligned_and_button_centred_across_both_columns();
    void password_shows_one_star_per_character();
    void tab_moves_through_entries_then_button();
    void empty_field_shows_error_box_data();
    void empty_field_shows_error_box();
    void complete_form_runs_one_send_cycle();
    void two_clicks_make_two_cycles();
    void pasted_line_break_is_refused();
    void return_key_does_not_press_the_button();
    void status_line_is_empty_until_the_first_click();
    void window_answers_while_a_send_runs();
    void space_on_the_button_keeps_the_focus_out_of_the_fields();
    void status_says_why_nothing_was_sent_data();
    void status_says_why_nothing_was_sent();
    void status_is_what_screen_readers_read();
    void closing_during_a_send_lets_it_finish();
    void a_long_send_counts_and_a_close_asks();
    void values_that_look_wrong_ask_first();
    void an_address_sent_before_is_asked_about();
    void a_blank_at_an_end_is_asked_about_and_sent_as_typed();
    void show_reveals_the_passphrase();
    void ssid_list_is_empty_without_network_manager();
    void printers_are_read_once_the_window_is_drawn();
    void a_look_whose_thread_cannot_start_finds_nothing();

  private:
    FakeDriver driver;
};

// The first column is the key by which WindowFixture finds the label, field and entry of a row.
// SSID and password start blank, so a window just opened is not ready to send.
void WifiSettingToolTest::initial_form_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label_text");
    QTest::addColumn<QString>("initial_text");
    QTest::newRow("ip") << "ip"
                        << "IP:"
                        << "192.168.1.100";
    QTest::newRow("netmask") << "netmask"
                             << "Netmask:"
                             << "255.255.255.0";
    QTest::newRow("gateway") << "gateway"
                             << "Gateway:"
                             << "192.168.1.1";
    QTest::newRow("ssid") << "ssid"
                          << "SSID:"
                          << "";
    QTest::newRow("password") << "password"
                              << "Password:"
                              << "";
}

void WifiSettingToolTest::initial_form() {
    QFETCH(QString, name);
    QFETCH(QString, label_text);
    QFETCH(QString, initial_text);
    WindowFixture window;
    const QByteArray key = name.toUtf8();
    // The lines below dereference the entry; a missing one should fail here rather than crash the
    // run.
    QVERIFY(window.entry(key) != nullptr);
    QCOMPARE(window.label(key)->text(), label_text);
    QCOMPARE(window.entry(key)->text(), initial_text);
    // For the SSID the two lookups differ: field() is the whole combo box, entry() the line edit
    // inside it. The label must belong to the box.
    QCOMPARE(window.label(key)->buddy(), window.field(key));
    QCOMPARE(window.entry(key)->echoMode(),
             name == "password" ? QLineEdit::Password : QLineEdit::Normal);
}

void WifiSettingToolTest::window_title_and_button() {
    WindowFixture window;
    QCOMPARE(window.master->windowTitle(), QString("Wi-Fi Setting Tool"));
    QCOMPARE(window.button()->text(), QString("Set Wi-Fi"));
    // The title bar shows the tool's icon: the one its desktop entry names, here (no
    // icon theme has it offscreen) the same picture built into the program.
    const QImage icon = window.master->windowIcon().pixmap(64).toImage();
    const QImage built_in(":/icons/wifi-setting-tool.png");
    QVERIFY(!built_in.isNull());
    QCOMPARE(icon.convertToFormat(QImage::Format_ARGB32_Premultiplied),
             built_in.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void WifiSettingToolTest::labels_right_aligned_and_button_centred_across_both_columns() {
    WindowFixture window;
    auto* grid = qobject_cast<QGridLayout*>(window.master->layout());
    QVERIFY(grid != nullptr);
    const char* names[] = {"ip", "netmask", "gateway", "ssid", "password"};
    // The order of the names is the order of the rows: entries fill rows 0 to 4, then come
    // printer, speed, button and status line in rows 5 to 8.
    for (int row = 0; row < 5; ++row) {
        QCOMPARE(grid->itemAtPosition(row, 0)->widget(), window.label(names[row]));
        QCOMPARE(grid->itemAtPosition(row, 1)->widget(), window.field(names[row]));
        // A bit test, not a comparison: the alignment may carry a vertical flag as well.
        QVERIFY(grid->itemAtPosition(row, 0)->alignment() & Qt::AlignRight);
    }
    int row, column, row_span, column_span;
    // itemAtPosition finds the button in any cell it covers but does not tell how far it spans, so
    // the position is asked for by index.
    grid->getItemPosition(grid->indexOf(window.button()), &row, &column, &row_span, &column_span);
    QCOMPARE(row, 7);
    QCOMPARE(column, 0);
    QCOMPARE(column_span, 2);
    QVERIFY(grid->itemAtPosition(7, 0)->alignment() & Qt::AlignHCenter);
    // The printer and its speed between the passphrase and the button.
    QCOMPARE(grid->itemAtPosition(5, 1)->widget(), window.printer_box());
    QCOMPARE(grid->itemAtPosition(6, 1)->widget(), window.speed_box());
    // 5 px around every widget: 5 px to the window's edge, 10 px between neighbours.
    QCOMPARE(grid->contentsMargins(), QMargins(5, 5, 5, 5));
    QCOMPARE(grid->horizontalSpacing(), 10);
    QCOMPARE(grid->verticalSpacing(), 10);
}

void WifiSettingToolTest::password_shows_one_star_per_character() {
    WindowFixture window;
    window.type("password", "pässwörd");
    // Eight characters but ten bytes in UTF-8, as ä and ö take two each. Eight stars show that
    // characters are counted, and that the mask is a star and not the style's own dot.
    QCOMPARE(window.entry("password")->displayText(), QString("********"));
    QCOMPARE(window.entry("password")->text(), QString("pässwörd"));
}

void WifiSettingToolTest::tab_moves_through_entries_then_button() {
    WindowFixture window;
    QApplication::setActiveWindow(window.master.get());
    QVERIFY(QTest::qWaitForWindowActive(window.master.get()));
    window.entry("ip")->setFocus();
    QWidget* show = window.master->findChild<QCheckBox*>("show_password_check");
    // The SSID stop is the box, because the line edit of an editable QComboBox hands its focus to
    // it. The speed box is no stop in this state: Tab goes from the printer straight to the
    // button, and the eighth press is back at the IP.
    const QList<QWidget*> order = {window.entry("netmask"),
                                   window.entry("gateway"),
                                   window.field("ssid"),
                                   window.entry("password"),
                                   show,
                                   window.printer_box(),
                                   window.button(),
                                   window.entry("ip")};
    for (QWidget* expected : order) {
        // The key goes to whatever has the focus now, so a wrong stop fails at once instead of
        // being skipped over.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected);
    }
}

void WifiSettingToolTest::empty_field_shows_error_box_data() {
    QTest::addColumn<QString>("emptied");
    for (const char* name : {"ip", "netmask", "gateway", "ssid", "password"}) {
        QTest::newRow(name) << name;
    }
    // This row clears nothing: the window is clicked as it opens, with SSID and password still
    // blank.
    QTest::newRow("right after start") << "";
}

void WifiSettingToolTest::empty_field_shows_error_box() {
    QFETCH(QString, emptied);
    WindowFixture window;
    QApplication::setActiveWindow(window.master.get());
    QVERIFY(QTest::qWaitForWindowActive(window.master.get()));
    if (!emptied.isEmpty()) {
        window.fill_complete_form();
        window.entry(emptied.toUtf8())->clear();
    }
    CapturedOutput output;
    const ShownBox box = window.click_and_dismiss_box();
    QVERIFY(box.shown);
    QCOMPARE(box.title, QString("!"));
    QCOMPARE(box.text, QString("Please input all items!"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.button_count, 1);
    QVERIFY(driver.calls().empty());
    QCOMPARE(QString::fromStdString(output.out()), QString());
    // The form keeps what the operator typed.
    if (!emptied.isEmpty()) {
        QCOMPARE(window.entry(emptied == "ssid" ? "password" : "ssid")->text().isEmpty(), false);
    }
    // The box gone, the focus is in the (first) empty field.
    QWidget* first_empty = window.field(emptied.isEmpty() ? "ssid" : emptied.toUtf8());
    QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == first_empty; }));
}

void WifiSettingToolTest::complete_form_runs_one_send_cycle() {
    WindowFixture window;
    // An umlaut, quotes and a comma in one name. The quotes and the comma also occur in the
    // block's own syntax, and must go out without escaping.
    window.type("ssid", "Büro \"3\", Nord");
    window.type("password", "hunter2secret");
    CapturedOutput output;
    const auto clicked = std::chrono::steady_clock::now();
    // Quotes inside a value are sent as typed, once the operator says so.
    const ShownBox box = window.click_and_dismiss_box(QMessageBox::Yes);
    QVERIFY(box.shown);
    QCOMPARE(box.title, QString("Check the settings"));

    const auto calls = driver.calls();
    QCOMPARE(driver.function_names(),
             (std::vector<std::string>{"uniOpenUsb", "uniWrite", "uniClose"}));
    // The ü is spelled as its two UTF-8 bytes. A hex escape runs on over every hex digit that
    // follows; it ends here because r is not one, but a letter from a to f would need the literal
    // split.
    const std::string block =
        "WLAN SSID \"B\xC3\xBCro \"3\", Nord\"\r\n"
        "WLAN WPA \"hunter2secret\"\r\n"
        "WLAN IP \"192.168.1.100\",\"255.255.255.0\",\"192.168.1.1\"\r\n";
    QCOMPARE(calls[1].bytes, block + '\0');
    // The count is in bytes, so the ü adds two, and the closing zero adds one.
    QCOMPARE(calls[1].count, static_cast<std::int32_t>(block.size() + 1));
    // The pause lies between the write and the close, as the driver recorded them.
    QVERIFY(calls[2].time - calls[1].time >= 100ms);
    QVERIFY(calls[2].time - clicked >= 100ms);

    const std::string out = output.out();
    QVERIFY(out.find("WLAN WPA \"********\"\r\n") != std::string::npos);
    QVERIFY(out.find("Printer husb:  7\n") != std::string::npos);
    QVERIFY(out.find("Send succeed\n") != std::string::npos);
    // Neither output stream may show the passphrase. Its 13 characters appear as the same eight
    // stars as a shorter one.
    QVERIFY(out.find("hunter2secret") == std::string::npos);
    QVERIFY(output.err().find("hunter2secret") == std::string::npos);
}

// The look the watch's timer starts once the IP entry has settled, with no thread to
// be had: it finds nothing, as on Windows, instead of throwing out of the timer's slot
// into Qt's event loop (std::terminate), and a click then goes on to its send. The
// address is in no network of this computer's, so that no look sends anything.
void WifiSettingToolTest::a_look_whose_thread_cannot_start_finds_nothing() {
    qputenv("WIFI_SETTING_TOOL_TEST_WATCH", "5");
    WindowFixture window;
    qputenv("WIFI_SETTING_TOOL_TEST_WATCH", "off");
    window.fill_complete_form();
    {
        const ThreadStartsFail no_threads;
        window.type("ip", "198.51.100.7");
        window.type("gateway", "198.51.100.1");
        QVERIFY(QTest::qWaitFor([&no_threads] { return no_threads.refused() > 0; }, 20000));
    }
    CapturedOutput output;
    QVERIFY(!window.click_and_dismiss_box().shown);
    QVERIFY(window.wait_until_sent());
    QVERIFY2(window.status().startsWith("Sent to the printer at "), qPrintable(window.status()));
    QCOMPARE(output.err(), std::string());
    QCOMPARE(driver.function_names(),
             (std::vector<std::string>{"uniOpenUsb", "uniWrite", "uniClose"}));
}

void WifiSettingToolTest::two_clicks_make_two_cycles() {
    WindowFixture window;
    window.fill_complete_form();
    CapturedOutput output;
    window.click_and_dismiss_box();
    // The next printer: its own address, so that nothing is asked.
    window.type("ip", "192.168.1.101");
    window.type("ssid", "Second");
    QVERIFY(!window.click_and_dismiss_box().shown);
    const auto calls = driver.calls();
    QCOMPARE(driver.function_names(),
             (std::vector<std::string>{"uniOpenUsb", "uniWrite", "uniClose", "uniOpenUsb",
                                       "uniWrite", "uniClose"}));
    // Index 4 is the second cycle's write, after three calls of the first and a new open. rfind
    // with position 0 tests for a prefix, so this is the second name and nothing left over from
    // the first.
    QVERIFY(calls[4].bytes.rfind("WLAN SSID \"Second\"\r\n", 0) == 0);
    const QString out = QString::fromStdString(output.out());
    QCOMPARE(out.count("发送给打印机的消息： "), 2);
    QCOMPARE(out.count("Printer husb:  7\n"), 2);
    QCOMPARE(out.count("Send succeed\n"), 2);
}

void WifiSettingToolTest::pasted_line_break_is_refused() {
    WindowFixture window;
    window.fill_complete_form();
    // The block's lines end in \r\n, so a name with a break in it would add a command line of its
    // own to the block. The entry itself accepts such text; the check at the click is what stops
    // it.
    QApplication::clipboard()->setText("Office\r\nWLAN IP \"6.6.6.6\"");
    window.entry("ssid")->clear();
    window.entry("ssid")->paste();
    // Shows that the break survived the paste. If the entry had dropped it, the refusal below
    // would be tested on harmless text.
    QCOMPARE(window.entry("ssid")->text(), QString("Office\r\nWLAN IP \"6.6.6.6\""));
    const ShownBox box = window.click_and_dismiss_box();
    QVERIFY(box.shown);
    QCOMPARE(box.title, QString("!"));
    QCOMPARE(box.text, QString("Items must not contain line breaks or control characters!"));
    QVERIFY(driver.calls().empty());
    // After the refusal the text stands as pasted, for the operator to correct.
    QCOMPARE(window.entry("ssid")->text(), QString("Office\r\nWLAN IP \"6.6.6.6\""));
}

void WifiSettingToolTest::return_key_does_not_press_the_button() {
    WindowFixture window;
    // A complete form, so that a key which did press the button would start a send and not just
    // raise the box for missing items.
    window.fill_complete_form();
    QApplication::setActiveWindow(window.master.get());
    QVERIFY(QTest::qWaitForWindowActive(window.master.get()));
    // The casts give the list a single type, QWidget*; without them the loop would not compile.
    for (QWidget* target : {static_cast<QWidget*>(window.entry("ssid")),
                            static_cast<QWidget*>(window.entry("password")),
                            static_cast<QWidget*>(window.button())}) {
        target->setFocus();
        // Qt tells the main Return key from Enter on the keypad, so both are tried, with the
        // button itself among the targets.
        QTest::keyClick(target, Qt::Key_Return);
        QTest::keyClick(target, Qt::Key_Enter);
    }
    // A send would run on a worker thread and reach the driver later: no send may be
    // running, and the status line has nothing to say.
    QVERIFY(!window.tool.is_sending());
    QCOMPARE(window.status(), QString());
    QVERIFY(driver.calls().empty());
}

void WifiSettingToolTest::status_line_is_empty_until_the_first_click() {
    WindowFixture window;
    QCOMPARE(window.status(), QString());
    auto* grid = qobject_cast<QGridLayout*>(window.master->layout());
    int row, column, row_span, column_span;
    grid->getItemPosition(grid->indexOf(window.status_label()), &row, &column, &row_span,
                          &column_span);
    QCOMPARE(row, 8);
    QCOMPARE(column, 0);
    // Across the whole window, "Show"'s column included: room for long reasons.
    QCOMPARE(column_span, 3);
    // An incomplete form shows its box and leaves the status line as it was.
    QVERIFY(window.click_and_dismiss_box().shown);
    QCOMPARE(window.status(), QString());
}

void WifiSettingToolTest::window_answers_while_a_send_runs() {
    WindowFixture window;
    window.fill_complete_form();
    // Declared after the window, so it is destroyed first: if a check fails, the write is let go
    // before the window is taken down.
    HeldWrites held;
    CapturedOutput output;
    QTest::mouseClick(window.button(), Qt::LeftButton);

    // The open is recorded at once, but a held write is not recorded until it is released. One
    // name therefore means that the worker has passed the open and the send is still under way.
    QVERIFY(QTest::qWaitFor([&] { return driver.function_names().size() == 1; }));
    QVERIFY(window.tool.is_sending());
    QVERIFY(!window.button()->isEnabled());
    QCOMPARE(window.status(), QString("Sending\u2026"));
    QCOMPARE(window.master->cursor().shape(), Qt::BusyCursor);
    // The UI thread goes on: its timers fire while the write is held. (How long it may
    // stall is measured by the stall benchmark, not here.)
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(1);
    // Ten ticks of a 1 ms timer would take a moment; the limit of 20 s only keeps a slow machine
    // from failing the test.
    QVERIFY2(QTest::qWaitFor([&ticks] { return ticks >= 10; }, 20000),
             qPrintable(QString::number(ticks)));
    // A second click cannot start a second cycle.
    QTest::mouseClick(window.button(), Qt::LeftButton);
    // The disabled button swallows the click above. This call goes round the button, so the tool
    // itself must refuse while a send is running.
    window.tool.set_wifi();
    QCOMPARE(driver.function_names(), std::vector<std::string>{"uniOpenUsb"});

    held.release();
    QVERIFY(window.wait_until_sent());
    QCOMPARE(driver.function_names(),
             (std::vector<std::string>{"uniOpenUsb", "uniWrite", "uniClose"}));
    // Anchored at both ends, with only the time left open: the line must also name the address
    // that was sent, so the operator knows which printer is done.
    QVERIFY2(window.status().contains(QRegularExpression(
                 "^Sent to the printer at \\d\\d:\\d\\d:\\d\\d \\(192\\.168\\.1\\.100\\)\\.$")),
             qPrintable(window.status()));
    QCOMPARE(window.master->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(output.out().find("Send succeed\n") != std::string::npos);
}

void WifiSettingToolTest::status_says_why_nothing_was_sent_data() {
    QTest::addColumn<int>("write_result");
    QTest::addColumn<QString>("status");
    // Zero is the one result that means not sent. The other rows give only the start of the text,
    // because the time follows it.
    QTest::newRow("write returned 0")
        << 0
        << "Not sent: the printer did not take the settings (is it connected and switched on?)";
    QTest::newRow("negative result counts as written") << -1 << "Sent to the printer at ";
    QTest::newRow("count written") << 120 << "Sent to the printer at ";
}

void WifiSettingToolTest::status_says_why_nothing_was_sent() {
    QFETCH(int, write_result);
    QFETCH(QString, status);
    // Comes after init() and replaces its settings for this row: handle 7 and the row's write
    // result.
    driver.reset_with_write_result(7, write_result);
    WindowFixture window;
    window.fill_complete_form();
    CapturedOutput output;
    QVERIFY(!window.click_and_dismiss_box().shown);
    QVERIFY2(window.status().startsWith(status), qPrintable(window.status()));
    // A write that returned 0 is followed by the close all the same, so the next try can open the
    // printer again.
    QCOMPARE(driver.function_names(),
             (std::vector<std::string>{"uniOpenUsb", "uniWrite", "uniClose"}));
    QCOMPARE(output.out().find("Send succeed") != std::string::npos, write_result != 0);
}

// What a screen reader reads of the status line. (The offscreen platform has no
// accessibility bridge, so the change events themselves are not seen here.)
void WifiSettingToolTest::status_is_what_screen_readers_read() {
    WindowFixture window;
    window.fill_complete_form();
    CapturedOutput output;
    window.click_and_dismiss_box();
    QAccessibleInterface* status = QAccessible::queryAccessibleInterface(window.status_label());
    QVERIFY(status != nullptr);
    QCOMPARE(status->text(QAccessible::Name), window.status());
    // A notification: screen readers speak it when it is announced, wherever the focus.
    QCOMPARE(status->role(), QAccessible::Notification);
    QVERIFY(window.status().startsWith("Sent to the printer at "));
}

// Space on the focused button, as a keyboard user presses it: the disabled button
// keeps no focus, and the status line holds it while the send runs, so that the next
// key lands in no field; then the focus is back on the button.
void WifiSettingToolTest::space_on_the_button_keeps_the_focus_out_of_the_fields() {
    WindowFixture window;
    QApplication::setActiveWindow(window.master.get());
    QVERIFY(QTest::qWaitForWindowActive(window.master.get()));
    window.fill_complete_form();
    QStringList before;
    for (const char* name : {"ip", "netmask", "gateway", "ssid", "password"}) {
        before.append(window.entry(name)->text());
    }
    window.button()->setFocus();
    HeldWrites held;
    CapturedOutput output;
    QTest::keyClick(window.button(), Qt::Key_Space);
    QVERIFY(QTest::qWaitFor([&] { return driver.function_names().size() == 1; }));
    QVERIFY(!window.button()->isEnabled());
    QCOMPARE(QApplication::focusWidget(), window.status_label());
    QTest::keyClicks(QApplication::focusWidget(), "7");
    held.release();
    QVERIFY(window.wait_until_sent());
    QVERIFY(window.status().startsWith("Sent to the printer at "));
    QCOMPARE(QApplication::focusWidget(), window.button());
    QTest::keyClicks(QApplication::focusWidget(), "8");
    QStringList after;
    for (const char* name : {"ip", "netmask", "gateway", "ssid", "password"}) {
        after.append(window.entry(name)->text());
    }
    QCOMPARE(after, before);
}

void WifiSettingToolTest::closing_during_a_send_lets_it_finish() {
    WindowFixture window;
    window.fill_complete_form();
    HeldWrites held;
    CapturedOutput output;
    QTest::mouseClick(window.button(), Qt::LeftButton);
    // Closing before the worker has got this far would not show that a running cycle is allowed to
    // finish.
    QVERIFY(QTest::qWaitFor([&] { return driver.function_names().size() == 1; }));

    // This early in a send no question is asked: close() returns with the window still there, and
    // the window goes by itself once the cycle is over. Closing at once would cut the cycle off
    // before uniClose.
    window.master->close();
    QVERIFY(window.master->isVisible());
    held.release();
    QVERIFY(QTest::qWaitFor([&] { return !window.master->isVisible(); }, 20000));
    QCOMPARE(driver.function_names(),
             (std::vector<std::string>{"uniOpenUsb", "uniWrite", "uniClose"}));
}

// A printer that stops answering: the status line counts the seconds, and a close
// asks; No keeps the window, which shows the late outcome.
void WifiSettingToolTest::a_long_send_counts_and_a_close_asks() {
    WindowFixture window;
    window.fill_complete_form();
    CapturedOutput output;
    driver.hold_writes(true);
    QTest::mouseClick(window.button(), Qt::LeftButton);
    // No seconds at first: a normal send is over before a count would tell the operator anything.
    QCOMPARE(window.status(), QString("Sending\u2026"));
    QVERIFY2(QTest::qWaitFor([&] { return window.status() == "Sending\u2026 2 s"; }, 20000),
             qPrintable(window.status()));
    // Any later count will do. Asking for exactly 3 s would fail if a busy machine skipped that
    // second.
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     return window.status().startsWith("Sending\u2026 ") &&
                            window.status() != "Sending\u2026 2 s";
                 },
                 20000),
             qPrintable(window.status()));

    const ShownBox asked = window.close_and_answer(QMessageBox::No);
    QVERIFY(asked.shown);
    QCOMPARE(asked.title, QString("Still sending"));
    // The number of seconds varies from run to run, so the text is compared up to it and after it.
    QVERIFY2(asked.text.startsWith("The printer has not finished taking the settings (for "),
             qPrintable(asked.text));
    QVERIFY(asked.text.endsWith(" s). Close anyway? The settings may not have reached it."));
    QCOMPARE(asked.icon, QMessageBox::Warning);
    QCOMPARE(asked.button_count, 2);
    // No is the default, so a hasty Return keeps the window and the send.
    QCOMPARE(asked.default_button, QMessageBox::No);
    QVERIFY(window.master->isVisible());
    QVERIFY(window.tool.is_sending());

    driver.hold_writes(false);
    QVERIFY(window.wait_until_sent());
    QVERIFY2(window.status().startsWith("Sent to the printer at "), qPrintable(window.status()));
    // The refused close is forgotten: unlike a close early in a send, it does not take effect when
    // the send ends.
    QVERIFY(window.master->isVisible());
    QCOMPARE(driver.function_names(),
             (std::vector<std::string>{"uniOpenUsb", "uniWrite", "uniClose"}));
    // With the send over, a close is an ordinary one.
    window.master->close();
    QVERIFY(!window.master->isVisible());
}

void WifiSettingToolTest::values_that_look_wrong_ask_first() {
    WindowFixture window;
    QApplication::setActiveWindow(window.master.get());
    QVERIFY(QTest::qWaitForWindowActive(window.master.get()));
    window.fill_complete_form();
    window.type("ip", "192.168.1.1000");
    window.type("gateway", "10.0.0.1");
    CapturedOutput output;
    const ShownBox refused = window.click_and_dismiss_box(QMessageBox::No);
    QVERIFY(refused.shown);
    QCOMPARE(refused.title, QString("Check the settings"));
    QCOMPARE(refused.text,
             QString("IP: '192.168.1.1000' is not an IPv4 address (four numbers from 0 to 255).\n"
                     "\nSend anyway?"));
    QCOMPARE(refused.icon, QMessageBox::Warning);
    QCOMPARE(refused.button_count, 2);
    QCOMPARE(refused.default_button, QMessageBox::No);
    QVERIFY(driver.calls().empty());
    QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == window.entry("ip"); }));

    // A gateway outside the network is named too, after the address is right.
    window.type("ip", "192.168.1.50");
    const ShownBox second = window.click_and_dismiss_box(QMessageBox::Yes);
    QVERIFY(second.shown);
    QVERIFY(second.text.startsWith(
        "Gateway: '10.0.0.1' is not in the printer's network 192.168.1.0/24."));
    QCOMPARE(driver.function_names(),
             (std::vector<std::string>{"uniOpenUsb", "uniWrite", "uniClose"}));
    QVERIFY(driver.calls()[1].bytes.find(
                "WLAN IP \"192.168.1.50\",\"255.255.255.0\",\"10.0.0.1\"") != std::string::npos);

    // Good values, and an address not sent yet: no question.
    driver.reset();
    window.type("ip", "192.168.1.51");
    window.type("gateway", "192.168.1.1");
    QVERIFY(!window.click_and_dismiss_box().shown);
    QCOMPARE(driver.function_names().size(), std::size_t{3});
}

void WifiSettingToolTest::an_address_sent_before_is_asked_about() {
    WindowFixture window;
    QApplication::setActiveWindow(window.master.get());
    QVERIFY(QTest::qWaitForWindowActive(window.master.get()));
    window.fill_complete_form();
    CapturedOutput output;
    QVERIFY(!window.click_and_dismiss_box().shown);
    QVERIFY(window.status().endsWith(" (192.168.1.100)."));

    // The library's "USB" may be the next printer in the row: asked, naming the first.
    window.entry("password")->setFocus();
    const ShownBox asked = window.click_and_dismiss_box(QMessageBox::No);
    QVERIFY(asked.shown);
    QCOMPARE(asked.title, QString("Check the settings"));
    QVERIFY2(asked.text.contains(QRegularExpression(
                 "^IP: '192\\.168\\.1\\.100' was sent to USB at \\d\\d:\\d\\d:\\d\\d; two printers "
                 "with one address cannot both be reached\\.\n\nSend anyway\\?$")),
             qPrintable(asked.text));
    QCOMPARE(driver.function_names().size(), std::size_t{3});
    // No: the IP entry has the focus with its text selected, ready to be typed over.
    QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == window.entry("ip"); }));
    QCOMPARE(window.entry("ip")->selectedText(), QString("192.168.1.100"));
}

// A name and a passphrase with a blank at an end, as a paste leaves them: asked about in
// the words that say where the blank is (the passphrase never shown); No goes back to
// the name, Yes sends the bytes as typed.
void WifiSettingToolTest::a_blank_at_an_end_is_asked_about_and_sent_as_typed() {
    WindowFixture window;
    QApplication::setActiveWindow(window.master.get());
    QVERIFY(QTest::qWaitForWindowActive(window.master.get()));
    window.type("ssid", "Office ");
    window.type("password", " hunter2secret");
    CapturedOutput output;
    const ShownBox asked = window.click_and_dismiss_box(QMessageBox::No);
    QVERIFY(asked.shown);
    QCOMPARE(asked.title, QString("Check the settings"));
    QCOMPARE(asked.text,
             QString("SSID: 'Office ' ends with a blank, which becomes part of the network name.\n"
                     "Password: the passphrase starts with a blank, which becomes part of it.\n"
                     "\nSend anyway?"));
    QVERIFY(driver.calls().empty());
    QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == window.field("ssid"); }));

    const ShownBox sent = window.click_and_dismiss_box(QMessageBox::Yes);
    QVERIFY(sent.shown);
    QCOMPARE(driver.function_names(),
             (std::vector<std::string>{"uniOpenUsb", "uniWrite", "uniClose"}));
    QVERIFY(driver.calls()[1].bytes.starts_with(
        "WLAN SSID \"Office \"\r\nWLAN WPA \" hunter2secret\"\r\n"));
}

void WifiSettingToolTest::show_reveals_the_passphrase() {
    WindowFixture window;
    // Found by object name, which therefore must not change without this test and the Tab test.
    auto* show = window.master->findChild<QCheckBox*>("show_password_check");
    QVERIFY(show != nullptr);
    QCOMPARE(show->text(), QString("Show"));
    QVERIFY(!show->isChecked());
    window.type("password", "secret99");
    QCOMPARE(window.entry("password")->displayText(), QString("********"));
    // Showing changes only how the entry draws its text, through the echo mode; the text itself
    // stays, and the second click hides it again.
    QTest::mouseClick(show, Qt::LeftButton);
    QCOMPARE(window.entry("password")->echoMode(), QLineEdit::Normal);
    QCOMPARE(window.entry("password")->displayText(), QString("secret99"));
    QTest::mouseClick(show, Qt::LeftButton);
    QCOMPARE(window.entry("password")->echoMode(), QLineEdit::Password);
    // Every start begins hidden.
    WindowFixture again;
    QVERIFY(!again.master->findChild<QCheckBox*>("show_password_check")->isChecked());
}

void WifiSettingToolTest::ssid_list_is_empty_without_network_manager() {
    // The test runs with no system bus at all.
    WindowFixture window;
    auto* box = dynamic_cast<NetworkNameBox*>(window.field("ssid"));
    QVERIFY(box != nullptr);
    // A box not yet read is empty too. Only after the reading has ended does a count of 0 mean
    // that no network was found.
    QVERIFY(QTest::qWaitFor([&] { return !box->is_refreshing(); }));
    QCOMPARE(box->count(), 0);
    // Without a list the name can still be typed, and the send goes through with no question about
    // it.
    window.fill_complete_form();
    const ShownBox shown = window.click_and_dismiss_box();
    QVERIFY(!shown.shown);
    QCOMPARE(driver.function_names().size(), size_t{3});
}

void WifiSettingToolTest::printers_are_read_once_the_window_is_drawn() {
    // Built by hand, so that the test decides when the window is shown. It is declared before the
    // tool, which is given its address, and so outlives it.
    QWidget master;
    WifiSettingTool tool(&master);
    auto* printers = master.findChild<PrinterBox*>("printer_box");
    // A reading started before the first frame would hold it back: none starts while
    // the window has not been drawn, and the row counts as being read.
    QTest::qWait(200);
    QCOMPARE(printers->count(), 0);
    // Tells an unread list from one that was read and found empty: both have a count of 0.
    QVERIFY(printers->is_refreshing());
    // Showing the window is the only thing done here to start the reading; the test calls no
    // refresh itself.
    master.show();
    QVERIFY(QTest::qWaitFor([&] { return !printers->is_refreshing(); }, 20000));
    // The maker's kind of library names no printer: its "USB" entry at least.
    QVERIFY(printers->count() > 0);
}

// Supplies main() with an application object and runs the class above. The generated file is
// included below because a class with Q_OBJECT is defined in a .cpp file here, and its meta-object
// code needs to see that definition.
QTEST_MAIN(WifiSettingToolTest)
#include "wifi_setting_tool_test.moc"
