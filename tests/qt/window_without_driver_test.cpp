// The window when no driver library stands beside the program.
#include <QTest>

#include "captured_output.hpp"
#include "window_fixture.hpp"

class WindowWithoutDriverTest : public QObject {
    Q_OBJECT

  private slots:
    // The address fields keep their defaults, so with SSID and password typed no box stops the
    // click and the send goes on to loading the driver, where it fails.
    void failed_send_is_reported_and_window_stays_usable() {
        WindowFixture window;
        window.fill_complete_form();
        CapturedOutput output;
        const ShownBox first = window.click_and_dismiss_box();
        // A load failure raises no box; it shows only on standard error and in the status line.
        QVERIFY(!first.shown);
        const std::string out = output.out();
        const std::string err = output.err();
        // With position 0, rfind matches only at the start. The message is printed even though the
        // send then fails, so "Send succeed" must be checked separately.
        QVERIFY(out.rfind("发送给打印机的消息： WLAN SSID \"Office\"\r\n", 0) == 0);
        QVERIFY(out.find("Send succeed") == std::string::npos);
        QVERIFY(err.rfind("Set Wi-Fi failed: Cannot load the driver library ", 0) == 0);
        // Only the end of the path is compared, since its start depends on where the test runs.
        QVERIFY(err.find("/no-driver/Tavrolink.dll") != std::string::npos);
        QVERIFY2(window.status().startsWith("Not sent: Cannot load the driver library /"),
                 qPrintable(window.status()));
        QVERIFY(window.status().contains("/no-driver/Tavrolink.dll"));
        QVERIFY(out.find("hunter2secret") == std::string::npos);
        QVERIFY(err.find("hunter2secret") == std::string::npos);

        // Still responsive: the next click is handled as usual.
        window.entry("ssid")->clear();
        const ShownBox second = window.click_and_dismiss_box();
        QVERIFY(second.shown);
        QCOMPARE(second.text, QString("Please input all items!"));
    }
};

QTEST_MAIN(WindowWithoutDriverTest)
#include "window_without_driver_test.moc"
