// The window's watch for the printer on the network, inside the test network
// (test_network.py, this computer at 192.168.1.10/24, its default route through the
// printers' side, where any packet that leaves is counted), with the watch's limit
// shortened by the test-only setting.
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

#include "fake_driver.hpp"
#include "test_network.hpp"
#include "window_fixture.hpp"

namespace {

// Generous: only a hang is caught by it.
constexpr int patience_ms = 60000;

}  // namespace

class WindowWatchTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        driver.reset();
        if (!test_network::available()) {
            QSKIP("only inside tests/network/test_network.py");
        }
    }
    void cleanup() {
        for (const char* address : {"192.168.1.100", "192.168.1.101", "10.20.0.5"}) {
            test_network::leave(address);
        }
    }

    void status_follows_the_printer_until_it_joins();
    void a_printer_that_never_answers_is_given_up();
    void something_already_answering_is_asked_about();
    void off_the_network_nothing_is_looked_at();
    void a_new_click_ends_the_watch_and_a_close_waits_for_no_look();

  private:
    // Clicks; the click may first wait for the look at its address. Returns the box it
    // showed, answered with `answer`, if any; then waits for the send to end.
    ShownBox click(WindowFixture& window, QMessageBox::StandardButton answer = QMessageBox::No) {
        ShownBox box;
        // A box runs its own event loop, where only a timer finds it.
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&box, &poll, answer] {
            if (auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                poll.stop();
                box = {true, shown->windowTitle(), shown->text(), shown->icon(), 0, {}, {}};
                QTest::mouseClick(shown->button(answer), Qt::LeftButton);
            }
        });
        poll.start();
        // The status line is no sign: the click itself ends the last watch, which leaves
        // the send's line there.
        const std::size_t calls_before = driver.calls().size();
        QTest::mouseClick(window.button(), Qt::LeftButton);
        const bool settled = QTest::qWaitFor(
            [&] {
                return box.shown || window.tool.is_sending() ||
                       driver.calls().size() != calls_before;
            },
            patience_ms);
        if (!settled) {
            qWarning("the click did nothing");
        }
        window.wait_until_sent();
        return box;
    }

    static bool status_ends(const WindowFixture& window, const QString& end) {
        return QTest::qWaitFor([&] { return window.status().endsWith(end); }, patience_ms);
    }

    FakeDriver driver;
};

void WindowWatchTest::status_follows_the_printer_until_it_joins() {
    WindowFixture window;
    window.fill_complete_form();
    QSignalSpy announced(window.status_label(), &QObject::objectNameChanged);
    click(window);
    QVERIFY(window.status().startsWith("Sent to the printer at "));
    QVERIFY2(status_ends(window, " s"), qPrintable(window.status()));
    QVERIFY(window.status().contains("\nWaiting for 192.168.1.100 to answer on the network… "));
    QVERIFY(window.tool.is_watching());
    test_network::join("192.168.1.100");
    QVERIFY2(status_ends(window, " s after the send)."), qPrintable(window.status()));
    QVERIFY(window.status().contains("\n192.168.1.100 answers on the network ("));
    QVERIFY(!window.tool.is_watching());
    QCOMPARE(window.status_label()->accessibleName(), window.status());
    QVERIFY(test_network::connections("192.168.1.100") >= 1);
}

void WindowWatchTest::a_printer_that_never_answers_is_given_up() {
    WindowFixture window;
    window.fill_complete_form();
    click(window);
    QVERIFY2(status_ends(window, "some printers join only after they are switched off and on."),
             qPrintable(window.status()));
    QVERIFY(window.status().contains(
        "\n192.168.1.100 did not answer within 3 s: check the network name and passphrase; "));
}

void WindowWatchTest::something_already_answering_is_asked_about() {
    test_network::refuse("192.168.1.100");
    WindowFixture window;
    window.fill_complete_form();
    const ShownBox no = click(window, QMessageBox::No);
    QVERIFY(no.shown);
    QCOMPARE(no.title, QString("Check the settings"));
    QVERIFY2(no.text.contains("Something already answers at 192.168.1.100 on this network; if it "
                              "is not this printer, two devices will share one address."),
             qPrintable(no.text));
    QVERIFY(driver.calls().empty());

    const ShownBox yes = click(window, QMessageBox::Yes);
    QVERIFY(yes.shown);
    QCOMPARE(driver.function_names().size(), std::size_t{3});
    QVERIFY2(window.status().endsWith("\nSomething already answered at 192.168.1.100 before the "
                                      "send, so this computer cannot tell the printer from it and "
                                      "does not watch for it."),
             qPrintable(window.status()));
    QVERIFY(!window.tool.is_watching());
}

void WindowWatchTest::off_the_network_nothing_is_looked_at() {
    // It would answer, through this computer's default route, if looked at.
    test_network::join("10.20.0.5");
    WindowFixture window;
    window.type("ip", "10.20.0.5");
    window.type("gateway", "10.20.0.1");
    window.fill_complete_form();
    const ShownBox box = click(window);
    QVERIFY2(!box.shown, qPrintable(box.text));
    QVERIFY2(status_ends(window,
                         "\nThis computer is not on 10.20.0.0/24 and cannot see whether "
                         "the printer joins."),
             qPrintable(window.status()));
    QVERIFY(!window.tool.is_watching());
    QCOMPARE(test_network::connections("10.20.0.5"), 0);
}

void WindowWatchTest::a_new_click_ends_the_watch_and_a_close_waits_for_no_look() {
    WindowFixture window;
    window.fill_complete_form();
    click(window);
    QVERIFY(status_ends(window, " s"));
    QVERIFY(window.tool.is_watching());
    // The next printer of the row, at the next address; the first one joins meanwhile.
    window.type("ip", "192.168.1.101");
    click(window);
    test_network::join("192.168.1.100");
    QVERIFY(window.status().contains("(192.168.1.101)."));
    QVERIFY2(status_ends(window, " s"), qPrintable(window.status()));
    QVERIFY(window.status().contains("\nWaiting for 192.168.1.101 to answer"));
    QVERIFY(!window.status().contains("192.168.1.100"));
    // A close during the watch, a look at the silent address running: the window closes.
    QVERIFY(window.master->close());
    QVERIFY(!window.master->isVisible());
}

QTEST_MAIN(WindowWatchTest)
#include "window_watch_test.moc"
