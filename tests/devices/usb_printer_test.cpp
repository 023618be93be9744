// A USB printer that no kernel driver holds, reached through libusb by our real
// driver library beside the test, as the program has it: the printer is umockdev's
// (run under umockdev-wrapper), its usbfs node played by an ioctl handler.
// Before Qt, whose "signals" keyword the GLib headers use as a name.
#include "mock_devices.hpp"
#include "mock_usb_printer.hpp"

#include <poll.h>
#include <unistd.h>

#include <QComboBox>
#include <QTemporaryFile>
#include <QTest>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "captured_output.hpp"
#include "printing/driver_library.hpp"
#include "run_command_line.hpp"
#include "window_fixture.hpp"

using namespace std::chrono_literals;
using namespace std::string_literals;
using Behaviour = MockUsbPrinter::Behaviour;

namespace {

// These are the 101 bytes that the form and the command line give for the inputs used here. The
// program's own sends add a final zero byte, so the tests that go through the window or the
// command line compare with block + '\0' and count 102 bytes. The tests that call the library
// directly send the block alone, or the zero in a write of its own.
const std::string block =
    "WLAN SSID \"Office\"\r\n"
    "WLAN WPA \"hunter2secret\"\r\n"
    "WLAN IP \"192.168.1.100\",\"255.255.255.0\",\"192.168.1.1\"\r\n";

QStringList items_of(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) {
        items << box->itemText(i);
    }
    return items;
}

// Gives only the count. The library keeps its reason per thread, so a test that needs the words
// calls served() instead.
std::int32_t write(const DriverLibrary& driver, std::int32_t handle, const std::string& bytes) {
    return MockUsbPrinter::serve_while([&] {
        return driver.uniWrite(handle, bytes.data(), static_cast<std::int32_t>(bytes.size()));
    });
}

// The library's reason for this thread's latest failure, asked on the thread that
// made the call.
struct CallResult {
    std::int32_t value;
    std::string reason;
};
// The call and uniLastError share one lambda, and so one thread. Asked after serve_while has
// returned, the question could come from a thread on which nothing failed, and the answer would be
// empty.
template <typename Call>
CallResult served(const DriverLibrary& driver, Call call) {
    return MockUsbPrinter::serve_while([&] {
        const std::int32_t value = call();
        return CallResult{value, driver.uniLastError().value_or("")};
    });
}

// A handle of the library, closed when it goes if the case did not close it: a check
// that fails returns early, and a connection left open would be released at the
// program's exit, through the printer's handler, which only this thread serves, so
// that the program would never end.
class OpenHandle {
  public:
    OpenHandle(const DriverLibrary& driver, std::int32_t handle)
        : driver_(driver), handle_(handle) {}
    ~OpenHandle() {
        if (handle_ > 0) {
            close();
        }
    }
    OpenHandle(const OpenHandle&) = delete;
    OpenHandle& operator=(const OpenHandle&) = delete;

    std::int32_t get() const { return handle_; }
    // uniClose's result.
    std::int32_t close() {
        const std::int32_t handle = std::exchange(handle_, 0);
        return MockUsbPrinter::serve_while([&] { return driver_.uniClose(handle); });
    }

  private:
    const DriverLibrary& driver_;
    std::int32_t handle_;
};

}  // namespace

class UsbPrinterTest : public QObject {
    Q_OBJECT

  private slots:
    // QtTest runs this before each test function, and cleanup after it. A fresh testbed lets the
    // tests reuse the same addresses and start with no requests logged. The mock printers are
    // locals of the test functions, so they are gone before cleanup destroys the testbed they were
    // built on.
    void init() { devices = std::make_unique<MockDevices>(); }
    void cleanup() { devices.reset(); }

    // Found without a node, opened both ways; each byte arrives in order, and the
    // interface is claimed, set and released.
    void driver_sends_every_byte_through_libusb() {
        MockUsbPrinter printer(devices->testbed(), {}, Behaviour::takes_data);
        const DriverLibrary driver(REAL_DRIVER_PATH);
        for (const bool by_node : {false, true}) {
            OpenHandle handle(
                driver, MockUsbPrinter::serve_while([&] {
                    return by_node ? driver.uniOpenUsbDevice(printer.device_node().c_str())
                                   : driver.uniOpenUsb();
                }));
            QVERIFY(handle.get() > 0);
            QCOMPARE(write(driver, handle.get(), block), static_cast<std::int32_t>(block.size()));
            QCOMPARE(write(driver, handle.get(), "\0"s), 1);
            QCOMPARE(handle.close(), 1);
        }
        QCOMPARE(printer.received(), block + '\0' + block + '\0');
        QVERIFY(printer.saw(USBDEVFS_CLAIMINTERFACE));
        QVERIFY(printer.saw(USBDEVFS_SETINTERFACE));
        QVERIFY(!printer.requests().empty());
        QCOMPARE(printer.requests().back(), static_cast<unsigned long>(USBDEVFS_RELEASEINTERFACE));
        // More than one transfer's worth.
        const std::string large(10000, '\x55');
        OpenHandle handle(driver, MockUsbPrinter::serve_while([&] {
                              return driver.uniOpenUsbDevice(printer.device_node().c_str());
                          }));
        QCOMPARE(write(driver, handle.get(), large), 10000);
        QCOMPARE(handle.close(), 1);
        QCOMPARE(printer.received().substr(2 * (block.size() + 1)), large);
    }

    void a_stalled_printer_fails_after_5_s_without_progress() {
        MockUsbPrinter printer(devices->testbed(), {}, Behaviour::never_completes);
        const DriverLibrary driver(REAL_DRIVER_PATH);
        OpenHandle handle(driver, MockUsbPrinter::serve_while([&] {
                              return driver.uniOpenUsbDevice(printer.device_node().c_str());
                          }));
        QVERIFY(handle.get() > 0);
        const auto started = std::chrono::steady_clock::now();
        const CallResult written = served(driver, [&] {
            return driver.uniWrite(handle.get(), block.data(),
                                   static_cast<std::int32_t>(block.size()));
        });
        QVERIFY(std::chrono::steady_clock::now() - started >= 5s);
        QCOMPARE(written.value, 0);
        QCOMPARE(QString::fromStdString(written.reason),
                 QString("the printer at /dev/bus/usb/001/005 took no data for 5 s: 0 of %1 "
                         "bytes were taken")
                     .arg(block.size()));
        QVERIFY(printer.saw(USBDEVFS_DISCARDURB));
        QCOMPARE(handle.close(), 1);
        QVERIFY(!printer.requests().empty());
        QCOMPARE(printer.requests().back(), static_cast<unsigned long>(USBDEVFS_RELEASEINTERFACE));
    }

    // A printer slower than the driver's wait for one transfer takes part of each: the
    // rest of that transfer is sent again, so every byte arrives once and in order,
    // across the transfers' bounds, and the write succeeds.
    void a_slow_printer_gets_every_byte_across_time_outs() {
        MockUsbPrinter::Description slow;
        slow.taken_per_time_out = 2500;
        MockUsbPrinter printer(devices->testbed(), slow, Behaviour::takes_slowly);
        const DriverLibrary driver(REAL_DRIVER_PATH);
        OpenHandle handle(driver, MockUsbPrinter::serve_while([&] {
                              return driver.uniOpenUsbDevice(printer.device_node().c_str());
                          }));
        QVERIFY(handle.get() > 0);
        // No two neighbouring pieces alike, so that a piece lost or sent twice shows.
        std::string bytes(6000, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<char>(i % 251);
        }
        const CallResult written = served(driver, [&] {
            return driver.uniWrite(handle.get(), bytes.data(),
                                   static_cast<std::int32_t>(bytes.size()));
        });
        QCOMPARE(QString::fromStdString(written.reason), QString());
        QCOMPARE(written.value, 6000);
        QVERIFY(printer.saw(USBDEVFS_DISCARDURB));
        QCOMPARE(printer.received().size(), bytes.size());
        QVERIFY(printer.received() == bytes);
        QCOMPARE(handle.close(), 1);
    }

    void a_printer_unplugged_during_a_write_fails_at_once() {
        MockUsbPrinter printer(devices->testbed(), {}, Behaviour::unplugged_after_first_transfer);
        const DriverLibrary driver(REAL_DRIVER_PATH);
        OpenHandle handle(driver, MockUsbPrinter::serve_while([&] { return driver.uniOpenUsb(); }));
        QVERIFY(handle.get() > 0);
        const std::string large(6000, 'x');
        const CallResult written = served(driver, [&] {
            return driver.uniWrite(handle.get(), large.data(),
                                   static_cast<std::int32_t>(large.size()));
        });
        QCOMPARE(written.value, 0);
        QCOMPARE(QString::fromStdString(written.reason),
                 QString("the printer at /dev/bus/usb/001/005 was unplugged: 4096 of 6000 bytes "
                         "were taken"));
        QCOMPARE(handle.close(), 1);
    }

    void an_interface_another_program_claimed_is_in_use() {
        MockUsbPrinter printer(devices->testbed(), {}, Behaviour::claimed_elsewhere);
        const DriverLibrary driver(REAL_DRIVER_PATH);
        const CallResult by_node =
            served(driver, [&] { return driver.uniOpenUsbDevice(printer.device_node().c_str()); });
        QCOMPARE(by_node.value, -1);
        QCOMPARE(QString::fromStdString(by_node.reason),
                 QString("the printer at /dev/bus/usb/001/005 is in use by another program"));
        // The search puts its own sentence before the reason of the printer it could not open, so
        // the user learns that a printer was found.
        const CallResult searched = served(driver, [&] { return driver.uniOpenUsb(); });
        QCOMPARE(searched.value, -1);
        QCOMPARE(QString::fromStdString(searched.reason),
                 QString("no USB printer could be opened: the printer at /dev/bus/usb/001/005 is "
                         "in use by another program"));
    }

    // The printer-class driver holds the interface: its node is the way in, and the
    // USB device is not touched (nothing claimed, nothing detached).
    void a_printer_the_kernel_driver_holds_is_reached_by_its_node() {
        MockUsbPrinter::Description held;
        held.printer_node = "lp0";
        MockUsbPrinter printer(devices->testbed(), held, Behaviour::takes_data);
        const DriverLibrary driver(REAL_DRIVER_PATH);
        OpenHandle handle(driver, MockUsbPrinter::serve_while([&] {
                              return driver.uniOpenUsbDevice(printer.device_node().c_str());
                          }));
        QVERIFY2(handle.get() > 0, driver.uniLastError().value_or("").c_str());
        QCOMPARE(write(driver, handle.get(), block), static_cast<std::int32_t>(block.size()));
        QCOMPARE(handle.close(), 1);
        // umockdev plays the node with a pseudo-terminal; this is its other end.
        const int node = umockdev_testbed_get_dev_fd(devices->testbed(), "/dev/usb/lp0");
        QVERIFY(node >= 0);
        std::string written;
        char chunk[256];
        pollfd readable{node, POLLIN, 0};
        while (written.size() < block.size() && ::poll(&readable, 1, 5000) == 1) {
            const ssize_t got = ::read(node, chunk, sizeof chunk);
            if (got <= 0) {
                break;
            }
            written.append(chunk, static_cast<std::size_t>(got));
        }
        QCOMPARE(written, block);
        QVERIFY(printer.requests().empty());
        QCOMPARE(printer.received(), std::string());
    }

    // The window and --list name it as they name the others, by its device ID or
    // else by its strings, and say where it is; a printer with a node is listed once.
    void lists_name_it_by_its_device_id_or_its_strings() {
        MockUsbPrinter::Description with_id;
        // The keys of an IEEE 1284 device ID: MFG and MDL give the name "Zebra ZD 1", SN the
        // serial number in the third column of --list.
        with_id.device_id = "MFG:Zebra;MDL:ZD 1;SN:Z77;";
        MockUsbPrinter::Description without_id;
        without_id.port = "1-5.2";
        without_id.address = 7;
        // The space in front and the control character behind must not reach the list, which shows
        // "Bistro".
        without_id.manufacturer = " Bistro\x01";
        // Split in two because a hex escape takes every hex digit that follows: written together,
        // the c of "che" would become part of \xBC.
        without_id.product =
            "K\xC3\xBC"
            "che";
        MockUsbPrinter::Description held;
        held.port = "1-1";
        held.address = 2;
        held.printer_node = "lp0";
        MockUsbPrinter first(devices->testbed(), with_id, Behaviour::takes_data);
        MockUsbPrinter second(devices->testbed(), without_id, Behaviour::takes_data);
        MockUsbPrinter third(devices->testbed(), held, Behaviour::takes_data);
        // The printer with the node comes first, though it is created last, and its USB device
        // adds no second entry.
        const QStringList expected{"USB printer (lp0)", "USB: Zebra ZD 1 (port 1-4)",
                                   "USB: Bistro K\u00fcche (port 1-5.2)"};

        CapturedOutput output;
        QCOMPARE(MockUsbPrinter::serve_while([] { return run_command_line({"--list"}); }), 0);
        // The value --device takes first, then the name and the serial number where known.
        QCOMPARE(QString::fromStdString(output.out()),
                 QString("/dev/usb/lp0\tUSB printer (lp0)\t\n"
                         "/dev/bus/usb/001/005\tUSB: Zebra ZD 1 (port 1-4)\tZ77\n"
                         "/dev/bus/usb/001/007\tUSB: Bistro K\u00fcche (port 1-5.2)\t\n"));

        WindowFixture window;
        QCOMPARE(items_of(window.printer_box()), expected);
        // With several printers none is preselected, so the user has to choose. A single one is
        // preselected, as the next test shows.
        QCOMPARE(window.printer_box()->currentIndex(), -1);
    }

    // A click sends the block through libusb, and says so only once the transfers
    // completed.
    void a_click_sends_to_a_printer_without_a_node() {
        MockUsbPrinter printer(devices->testbed(), {}, Behaviour::takes_data);
        WindowFixture window;
        QCOMPARE(items_of(window.printer_box()), QStringList{"USB: Acme Label 2 (port 1-4)"});
        QCOMPARE(window.printer_box()->currentIndex(), 0);
        window.fill_complete_form();
        CapturedOutput output;
        QVERIFY(!window.click_and_dismiss_box().shown);
        QCOMPARE(printer.received(), block + '\0');
        QVERIFY(output.out().find("Send succeed\n") != std::string::npos);
        QVERIFY2(window.status().startsWith("Sent to the printer at "),
                 qPrintable(window.status()));
    }

    void a_click_to_a_stalled_printer_says_why_after_5_s() {
        MockUsbPrinter printer(devices->testbed(), {}, Behaviour::never_completes);
        WindowFixture window;
        window.fill_complete_form();
        CapturedOutput output;
        QVERIFY(!window.click_and_dismiss_box().shown);
        QCOMPARE(printer.received(), std::string());
        QVERIFY(output.out().find("Send succeed") == std::string::npos);
        // The library's reason follows "Not sent: " in the status. The total is 102, one more than
        // in the library test above, because of the program's final zero.
        QCOMPARE(window.status(), QString("Not sent: the printer at /dev/bus/usb/001/005 took no "
                                          "data for 5 s: 0 of %1 bytes were taken")
                                      .arg(block.size() + 1));
    }

    // The command line takes a printer by its real node, of either kind, and writes to
    // it alone; with both connected and none named it sends nothing.
    void the_command_line_writes_to_the_printer_it_names() {
        MockUsbPrinter::Description held;
        held.port = "1-1";
        held.address = 2;
        held.printer_node = "lp0";
        MockUsbPrinter by_node(devices->testbed(), held, Behaviour::takes_data);
        MockUsbPrinter by_libusb(devices->testbed(), {}, Behaviour::takes_data);
        // The command line reads this file by name while the object still holds it open, so the
        // text must first be flushed out of Qt's buffer. The file is deleted when the object goes.
        QTemporaryFile passphrase;
        QVERIFY(passphrase.open());
        passphrase.write("hunter2secret\n");
        passphrase.flush();
        // No address options are given, so the expected block carries the default ones. The exit
        // status is 0 when the block was sent and 2 when the run was refused before sending.
        const auto run = [&](std::vector<std::string> more) {
            std::vector<std::string> arguments{"--ssid", "Office", "--password-file",
                                               passphrase.fileName().toStdString()};
            arguments.insert(arguments.end(), more.begin(), more.end());
            return MockUsbPrinter::serve_while([&] { return run_command_line(arguments); });
        };

        CapturedOutput output;
        QCOMPARE(run({}), 2);
        QVERIFY2(output.err().find("2 USB printers are connected") != std::string::npos,
                 output.err().c_str());
        QCOMPARE(run({"--device", by_libusb.device_node()}), 0);
        QCOMPARE(by_libusb.received(), block + '\0');
        QCOMPARE(run({"--device", "/dev/usb/lp0"}), 0);
        const int node = umockdev_testbed_get_dev_fd(devices->testbed(), "/dev/usb/lp0");
        QVERIFY(node >= 0);
        std::string written;
        char chunk[256];
        pollfd readable{node, POLLIN, 0};
        while (written.size() < block.size() + 1 && ::poll(&readable, 1, 5000) == 1) {
            const ssize_t got = ::read(node, chunk, sizeof chunk);
            if (got <= 0) {
                break;
            }
            written.append(chunk, static_cast<std::size_t>(got));
        }
        QCOMPARE(written, block + '\0');
        // received() grows with each run, so finding the same single block shows that the write to
        // lp0 added nothing here.
        QCOMPARE(by_libusb.received(), block + '\0');
        QVERIFY(by_node.requests().empty());
    }

  private:
    std::unique_ptr<MockDevices> devices;
};

QTEST_MAIN(UsbPrinterTest)
#include "usb_printer_test.moc"
