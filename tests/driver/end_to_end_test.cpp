// The window with our real driver library beside it and a pseudo-terminal standing in
// for the USB printer: one click puts the block and its zero byte on the line.
#include <QTest>
#include <cstdlib>

#include "captured_output.hpp"
#include "kernel_objects.hpp"
#include "window_fixture.hpp"

class EndToEndTest : public QObject {
    Q_OBJECT

  private slots:
    void click_writes_the_block_to_the_printer() {
        PseudoTerminal printer;
        setenv("TAVROLINK_TEST_PRINTER_NODES", printer.slave_path().c_str(), 1);
        WindowFixture window;
        window.type("ssid", "Werkstatt 2");
        window.type("password", "p\xC3\xA4ss \"w\"");
        const std::string block =
            "WLAN SSID \"Werkstatt 2\"\r\n"
            "WLAN WPA \"p\xC3\xA4ss \"w\"\"\r\n"
            "WLAN IP \"192.168.1.100\",\"255.255.255.0\",\"192.168.1.1\"\r\n";
        const std::string expected = block + '\0';
        auto received = printer.read_meanwhile(expected.size());

        CapturedOutput output;
        // Quotes and a letter outside ASCII in the passphrase: sent as typed once the
        // operator says so.
        const ShownBox box = window.click_and_dismiss_box(QMessageBox::Yes);
        QCOMPARE(box.title, QString("Check the settings"));
        QCOMPARE(received.get(), expected);
        QCOMPARE(printer.read(1, std::chrono::milliseconds(200)), std::string());
        QVERIFY(output.out().find("Printer husb:  1\n") != std::string::npos);
        QVERIFY(output.out().find("Send succeed\n") != std::string::npos);
        QVERIFY(output.out().find("p\xC3\xA4ss") == std::string::npos);
        QVERIFY2(window.status().startsWith("Sent to the printer at "),
                 qPrintable(window.status()));
        unsetenv("TAVROLINK_TEST_PRINTER_NODES");
    }

    // The driver's own reason reaches the window: here a stand-in that is not there.
    // (With no printer and no stand-in the row lists nothing, and a click never reaches
    // the driver.)
    void click_without_a_printer_says_why() {
        setenv("TAVROLINK_TEST_PRINTER_NODES", "/nonexistent/lp0", 1);
        WindowFixture window;
        window.fill_complete_form();
        CapturedOutput output;
        QVERIFY(!window.click_and_dismiss_box().shown);
        QCOMPARE(window.status(),
                 QString("Not sent: cannot open /nonexistent/lp0 for writing: No such file or "
                         "directory"));
        QVERIFY(output.out().find("Printer husb:  -1\n") != std::string::npos);
        QVERIFY(output.out().find("Send succeed") == std::string::npos);
        unsetenv("TAVROLINK_TEST_PRINTER_NODES");
    }
};

QTEST_MAIN(EndToEndTest)
#include "end_to_end_test.moc"
