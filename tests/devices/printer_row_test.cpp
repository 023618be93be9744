// The "Printer:" row against a mocked device tree (run under umockdev-wrapper), with
// a recording library beside the test that can open a chosen USB printer.
// Before Qt, whose "signals" keyword the GLib headers use as a name.
#include "mock_devices.hpp"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTemporaryFile>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "captured_output.hpp"
#include "fake_driver.hpp"
#include "run_command_line.hpp"
#include "window_fixture.hpp"

namespace {

QStringList items_of(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) {
        items << box->itemText(i);
    }
    return items;
}

}  // namespace

class PrinterRowTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        driver.reset();
        devices = std::make_unique<MockDevices>();
    }
    void cleanup() { devices.reset(); }

    void two_printers_are_named_and_a_click_asks_which() {
        devices->add_usb_printer("lp0", "1-1:1.0", "MFG:Acme;MDL:Receipt 80;");
        devices->add_usb_printer("lp1", "1-2:1.0", "MANUFACTURER:Bistro;MODEL:Kitchen 2;");
        devices->add_serial_port("ttyUSB0");
        WindowFixture window;
        QCOMPARE(items_of(window.printer_box()),
                 (QStringList{"USB: Acme Receipt 80 (lp0)", "USB: Bistro Kitchen 2 (lp1)",
                              "Serial: ttyUSB0"}));
        QCOMPARE(window.printer_box()->currentIndex(), -1);
        QVERIFY(!window.speed_box()->isVisible());

        window.fill_complete_form();
        const ShownBox asked = window.click_and_dismiss_box();
        QVERIFY(asked.shown);
        QCOMPARE(asked.title, QString("!"));
        QCOMPARE(asked.text, QString("Please choose the printer!"));
        QVERIFY(driver.calls().empty());
        QCOMPARE(window.master->focusWidget(), window.printer_box());

        window.printer_box()->setCurrentIndex(1);
        CapturedOutput output;
        QVERIFY(!window.click_and_dismiss_box().shown);
        const auto calls = driver.calls();
        QCOMPARE(driver.function_names(),
                 (std::vector<std::string>{"uniOpenUsbDevice", "uniWrite", "uniClose"}));
        QCOMPARE(calls[0].com_name, std::string("/dev/usb/lp1"));
        QVERIFY(output.out().find("Printer husb:  7\n") != std::string::npos);
    }

    void the_only_printer_is_chosen() {
        devices->add_usb_printer("lp3", "1-1:1.0", "");
        WindowFixture window;
        QCOMPARE(items_of(window.printer_box()), QStringList{"USB printer (lp3)"});
        QCOMPARE(window.printer_box()->currentIndex(), 0);
        window.fill_complete_form();
        QVERIFY(!window.click_and_dismiss_box().shown);
        const auto calls = driver.calls();
        QCOMPARE(driver.function_names(),
                 (std::vector<std::string>{"uniOpenUsbDevice", "uniWrite", "uniClose"}));
        QCOMPARE(calls[0].com_name, std::string("/dev/usb/lp3"));
    }

    // Nothing connected: no entry that looks like a printer; the row says so, and so
    // does a click, with the focus on the row.
    void nothing_connected_says_so() {
        WindowFixture window;
        QCOMPARE(window.printer_box()->count(), 0);
        QCOMPARE(window.printer_box()->placeholderText(), QString("No printer is connected"));
        window.fill_complete_form();
        const ShownBox box = window.click_and_dismiss_box();
        QVERIFY(box.shown);
        QCOMPARE(box.title, QString("!"));
        QCOMPARE(box.text, QString("No printer is connected. Connect the printer by USB and switch "
                                   "it on. A serial port is listed only where this computer has "
                                   "one: a USB serial adapter counts once it is plugged in."));
        QCOMPARE(window.master->focusWidget(), window.printer_box());
        QVERIFY(driver.calls().empty());

        CapturedOutput output;
        QCOMPARE(run_command_line({"--list"}), 0);
        QCOMPARE(output.out(), std::string());
        QCOMPARE(output.err(),
                 std::string("wifi-setting-tool: no printer and no serial port is connected\n"));
    }

    void a_serial_port_shows_its_speed_and_opening_the_list_reads_again() {
        WindowFixture window;
        QCOMPARE(window.printer_box()->count(), 0);
        devices->add_serial_port("ttyUSB0");
        window.printer_box()->showPopup();
        // Read again; an empty list opens no popup, so the reading shows at once.
        QVERIFY(QTest::qWaitFor([&] { return window.printer_box()->count() == 1; }, 5000));
        window.printer_box()->hidePopup();
        QCOMPARE(items_of(window.printer_box()), QStringList{"Serial: ttyUSB0"});
        // Not known to be a printer: nothing is chosen, and the row and a click say what
        // is the case.
        QCOMPARE(window.printer_box()->currentIndex(), -1);
        QCOMPARE(window.printer_box()->placeholderText(),
                 QString("No USB printer is connected: connect one, or choose a serial port"));
        // Closing the popup may read the list again; a click meanwhile waits for it.
        QVERIFY(QTest::qWaitFor([&] { return !window.printer_box()->is_refreshing(); }, 20000));
        window.fill_complete_form();
        const ShownBox box = window.click_and_dismiss_box();
        QVERIFY(box.shown);
        QCOMPARE(box.text, QString("No USB printer is connected: connect one and switch it on, or "
                                   "choose the serial port the printer is on."));
        QCOMPARE(window.master->focusWidget(), window.printer_box());
        QVERIFY(driver.calls().empty());
        window.printer_box()->setCurrentIndex(0);
        QVERIFY(window.speed_box()->isVisible());
        QCOMPARE(window.speed_box()->currentText(), QString("19200"));
        QCOMPARE(items_of(window.speed_box()),
                 (QStringList{"9600", "19200", "38400", "57600", "115200"}));
        window.speed_box()->setCurrentIndex(3);
        window.fill_complete_form();
        CapturedOutput output;
        QVERIFY(!window.click_and_dismiss_box().shown);
        QVERIFY(output.out().find("Printer COM 7\n") != std::string::npos);
        const auto calls = driver.calls();
        QCOMPARE(calls.at(0).function, std::string("uniOpenCom"));
        QCOMPARE(calls[0].com_name, std::string("ttyUSB0"));
        QCOMPARE(calls[0].baudrate, 57600);
        window.printer_box()->setCurrentIndex(-1);
        QVERIFY(!window.speed_box()->isVisible());
    }

    // Plugged in and out while the window is open: the row follows without being
    // opened, and the choice stays while its printer is listed.
    void the_list_follows_plugging_while_the_window_is_open() {
        devices->add_usb_printer("lp0", "1-1:1.0", "MFG:Acme;MDL:Receipt 80;", "A1");
        WindowFixture window;
        QCOMPARE(items_of(window.printer_box()), QStringList{"USB: Acme Receipt 80 (lp0)"});
        const auto kitchen =
            devices->add_usb_printer("lp1", "1-2:1.0", "MFG:Bistro;MDL:Kitchen 2;", "B2");
        QVERIFY(QTest::qWaitFor([&] { return window.printer_box()->count() == 2; }, 20000));
        QCOMPARE(items_of(window.printer_box()),
                 (QStringList{"USB: Acme Receipt 80 (lp0)", "USB: Bistro Kitchen 2 (lp1)"}));
        QCOMPARE(window.printer_box()->currentIndex(), 0);

        devices->remove(kitchen);
        QVERIFY(QTest::qWaitFor([&] { return window.printer_box()->count() == 1; }, 20000));
        QCOMPARE(items_of(window.printer_box()), QStringList{"USB: Acme Receipt 80 (lp0)"});
        QCOMPARE(window.printer_box()->currentIndex(), 0);
    }

    // Re-sorted under the pointer, the list would let a click pick a neighbour: a
    // printer plugged in while the list is open shows once it has closed, however it
    // closes.
    void a_reading_waits_while_the_list_is_open() {
        devices->add_usb_printer("lp0", "1-1:1.0", "MFG:Acme;MDL:Receipt 80;");
        WindowFixture window;
        PrinterBox* box = window.printer_box();
        for (const bool closed_by_qt : {false, true}) {
            const QStringList before = items_of(box);
            box->showPopup();
            devices->add_usb_printer(closed_by_qt ? "lp2" : "lp1",
                                     closed_by_qt ? "1-3:1.0" : "1-2:1.0", "");
            // A reading takes milliseconds: in two seconds the new printer would show.
            QTest::qWait(2000);
            QCOMPARE(items_of(box), before);
            QVERIFY(box->holds_a_reading());
            if (closed_by_qt) {
                // The window losing the focus: Qt closes the popup without hidePopup.
                box->view()->window()->close();
            } else {
                box->hidePopup();
            }
            QVERIFY(QTest::qWaitFor([&] { return box->count() == before.size() + 1; }, 20000));
            QVERIFY(!box->holds_a_reading());
        }
    }

    // Printer A (serial number A1) got 192.168.1.100; then it was unplugged and B, the
    // same model, plugged in and made lp0 again. The click, before the list is read
    // again, asks before giving B the same address: it reads which printer is behind
    // lp0 now.
    void a_printer_plugged_in_where_another_was_is_asked_about() {
        const auto printer_a =
            devices->add_usb_printer("lp0", "1-1:1.0", "MFG:Acme;MDL:Receipt 80;", "A1");
        WindowFixture window;
        window.fill_complete_form();
        QVERIFY(!window.click_and_dismiss_box().shown);
        QCOMPARE(driver.function_names(),
                 (std::vector<std::string>{"uniOpenUsbDevice", "uniWrite", "uniClose"}));

        devices->remove(printer_a);
        devices->add_usb_printer("lp0", "1-2:1.0", "MFG:Acme;MDL:Receipt 80;", "B2");
        driver.reset();
        const ShownBox asked = window.click_and_dismiss_box(QMessageBox::No);
        QVERIFY(asked.shown);
        QCOMPARE(asked.title, QString("Check the settings"));
        QVERIFY2(
            asked.text.startsWith("IP: '192.168.1.100' was sent to USB: Acme Receipt 80 (lp0) at "),
            qPrintable(asked.text));
        QVERIFY(driver.calls().empty());

        // Printer B, once it has its own address, is the same printer to the next click.
        window.entry("ip")->setText("192.168.1.101");
        QVERIFY(!window.click_and_dismiss_box().shown);
        QCOMPARE(driver.function_names(),
                 (std::vector<std::string>{"uniOpenUsbDevice", "uniWrite", "uniClose"}));
        driver.reset();
        QVERIFY(!window.click_and_dismiss_box().shown);
        QCOMPARE(driver.function_names().size(), 3u);
    }

    void command_line_lists_what_the_window_does() {
        devices->add_usb_printer("lp0", "1-1:1.0", "MFG:Acme;MDL:Receipt 80;");
        devices->add_usb_printer("lp1", "1-2:1.0", "");
        devices->add_serial_port("ttyACM0");
        CapturedOutput output;
        QCOMPARE(run_command_line({"--list"}), 0);
        // For scripts: the value --device or --serial takes, the name, the serial number.
        QCOMPARE(QString::fromStdString(output.out()),
                 QString("/dev/usb/lp0\tUSB: Acme Receipt 80 (lp0)\t\n"
                         "/dev/usb/lp1\tUSB printer (lp1)\t\n"
                         "ttyACM0\tSerial: ttyACM0\t\n"));
        QCOMPARE(QString::fromStdString(output.err()), QString());

        // The window's short name is not a path: the refusal gives the one to use.
        CapturedOutput refused;
        QCOMPARE(run_with_passphrase({"--device", "lp1"}), 2);
        QCOMPARE(QString::fromStdString(refused.err()),
                 QString("wifi-setting-tool: --device 'lp1': give the printer's path, --device "
                         "/dev/usb/lp1 (wifi-setting-tool --list shows each printer's)\n"));
        QVERIFY(driver.calls().empty());
    }

    // Without --device the command line guesses no printer among several: it names each
    // with its --device value and sends nothing, dry run or not. A serial run has no
    // USB printer to guess, and with one USB printer there is nothing to choose.
    void the_command_line_asks_which_of_several_usb_printers() {
        devices->add_usb_printer("lp0", "1-1:1.0", "MFG:Acme;MDL:Receipt 80;");
        devices->add_usb_printer("lp1", "1-2:1.0", "");
        devices->add_serial_port("ttyACM0");
        const std::string refusal =
            "wifi-setting-tool: 2 USB printers are connected: name the one to set up with "
            "--device\n"
            "wifi-setting-tool: --device /dev/usb/lp0 for USB: Acme Receipt 80 (lp0)\n"
            "wifi-setting-tool: --device /dev/usb/lp1 for USB printer (lp1)\n";
        for (const std::vector<std::string>& extra :
             {std::vector<std::string>{}, {"--force"}, {"--dry-run"}}) {
            CapturedOutput output;
            QCOMPARE(run_with_passphrase(extra), 2);
            QCOMPARE(QString::fromStdString(output.err()), QString::fromStdString(refusal));
            QCOMPARE(output.out(), std::string());
        }
        QVERIFY(driver.calls().empty());

        CapturedOutput output;
        QCOMPARE(run_with_passphrase({"--serial", "ttyACM0"}), 0);
        QCOMPARE(driver.function_names(),
                 (std::vector<std::string>{"uniOpenCom", "uniWrite", "uniClose"}));
    }

    void with_one_usb_printer_the_command_line_sends_as_before() {
        devices->add_usb_printer("lp0", "1-1:1.0", "MFG:Acme;MDL:Receipt 80;");
        devices->add_serial_port("ttyACM0");
        CapturedOutput output;
        QCOMPARE(run_with_passphrase({}), 0);
        QCOMPARE(driver.function_names(),
                 (std::vector<std::string>{"uniOpenUsb", "uniWrite", "uniClose"}));
        QVERIFY2(output.out().find("USB: Sent to the printer at ") != std::string::npos,
                 output.out().c_str());
    }

  private:
    // The command line with a passphrase from a file, and `extra` arguments.
    int run_with_passphrase(const std::vector<std::string>& extra) {
        QTemporaryFile passphrase;
        passphrase.open();
        passphrase.write("secret99\n");
        passphrase.flush();
        std::vector<std::string> arguments{"--ssid", "Shop", "--password-file",
                                           passphrase.fileName().toStdString()};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return run_command_line(arguments);
    }

    FakeDriver driver;
    std::unique_ptr<MockDevices> devices;
};

QTEST_MAIN(PrinterRowTest)
#include "printer_row_test.moc"
