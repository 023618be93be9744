// What a path given as a USB printer is, told by its device number against a sysfs
// tree of the test's, and the driver's open that writes only to the file examined.
// This machine's /dev/null, /dev/zero … play the nodes: the tree says what they are.
#include "devices/usb_printer_path.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "openers.hpp"
#include "report.hpp"

namespace fs = std::filesystem;

namespace {

class UsbPrinterPathTest : public testing::Test {
  protected:
    UsbPrinterPathTest() {
        char name[] = "/tmp/usb-printer-path-XXXXXX";
        root_ = mkdtemp(name);
        // The printer-class driver's node lp0 is 1:3 (/dev/null here); another usbmisc
        // device, 1:5 (/dev/zero), is no printer.
        write(sysfs() / "class/usbmisc/lp0/dev", "1:3\n");
        write(sysfs() / "class/usbmisc/hiddev0/dev", "1:5\n");
        // A USB device with a printer interface, 1:7 (/dev/full), at bus 1 address 5,
        // and one without, 1:8 (/dev/random).
        add_usb_device("1-4", 5, "1:7", "070102");
        add_usb_device("1-5", 6, "1:8", "030101");
        link(sysfs() / "dev/char/1:8/subsystem", "../../../class/usb");
        // A terminal, 1:9 (/dev/urandom).
        link(sysfs() / "dev/char/1:9/subsystem", "../../../class/tty");
        unsetenv(stand_in_printer_variable);
    }
    ~UsbPrinterPathTest() override {
        unsetenv(stand_in_printer_variable);
        fs::remove_all(root_);
    }

    fs::path sysfs() const { return root_ / "sys"; }
    fs::path folder() const { return root_; }

    static void write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    static void link(const fs::path& at, const fs::path& target) {
        fs::create_directories(at.parent_path());
        fs::create_symlink(target, at);
    }

  private:
    void add_usb_device(const std::string& port, int address, const std::string& number,
                        const std::string& interface_codes) {
        const fs::path device = sysfs() / "bus/usb/devices" / port;
        write(device / "busnum", "1\n");
        write(device / "devnum", std::to_string(address) + "\n");
        write(device / "bConfigurationValue", "1\n");
        write(device / "dev", number + "\n");
        const fs::path interface = device / (port + ":1.0");
        write(interface / "bInterfaceClass", interface_codes.substr(0, 2) + "\n");
        write(interface / "bInterfaceSubClass", interface_codes.substr(2, 2) + "\n");
        write(interface / "bInterfaceProtocol", interface_codes.substr(4, 2) + "\n");
        write(interface / "bInterfaceNumber", "00\n");
    }

    fs::path root_;
};

TEST_F(UsbPrinterPathTest, DevicesAreToldByTheirNumbers) {
    using Kind = UsbPrinterPath::Kind;
    const std::string to_null = folder() / "printer";
    fs::create_symlink("/dev/null", to_null);
    struct Case {
        std::string path;
        Kind kind;
        std::string refusal_or_port;
    };
    const Case cases[] = {
        {"/dev/null", Kind::printer_node, ""},
        {to_null, Kind::printer_node, ""},
        {"/dev/full", Kind::usb_device, "1-4"},
        {"/dev/bus/usb/001/005", Kind::usb_device, "1-4"},
        {"/dev/zero", Kind::refused, "'/dev/zero' is a character device that is not a printer"},
        {"/dev/random", Kind::refused, "'/dev/random' is a USB device without a printer interface"},
        {"/dev/urandom", Kind::refused,
         "'/dev/urandom' is a terminal or serial port, not a USB printer"},
        {"/dev/bus/usb/001/006", Kind::refused,
         "there is no USB printer at '/dev/bus/usb/001/006'"},
    };
    for (const Case& c : cases) {
        const UsbPrinterPath examined = examine_usb_printer_path(c.path, sysfs());
        EXPECT_EQ(examined.kind, c.kind) << c.path;
        EXPECT_EQ(c.kind == Kind::usb_device ? examined.printer.port : examined.refusal,
                  c.refusal_or_port);
    }
}

TEST_F(UsbPrinterPathTest, TheTestHookNamesStandIns) {
    EXPECT_TRUE(stand_in_printer_nodes().empty());
    setenv(stand_in_printer_variable, "/tmp/a::/dev/pts/7:", 1);
    EXPECT_EQ(stand_in_printer_nodes(), (std::vector<std::string>{"/tmp/a", "/dev/pts/7"}));
    // Taken as it is, whatever it is; a path it does not name is examined.
    EXPECT_EQ(examine_usb_printer_path("/tmp/a", sysfs()).kind, UsbPrinterPath::Kind::stand_in);
    EXPECT_EQ(examine_usb_printer_path("/tmp/a/", sysfs()).kind, UsbPrinterPath::Kind::refused);
}

// A path that names another file by the time it is opened (a link changed in between)
// is refused, and that file is not written.
TEST_F(UsbPrinterPathTest, APathChangedAfterItWasExaminedIsNotWritten) {
    const std::string notes = folder() / "notes.txt";
    std::ofstream(notes) << "shopping list\n";
    const std::string path = folder() / "printer";
    fs::create_symlink("/dev/null", path);
    const UsbPrinterPath examined = examine_usb_printer_path(path, sysfs());
    ASSERT_EQ(examined.kind, UsbPrinterPath::Kind::printer_node);
    // Unchanged, it opens.
    EXPECT_NE(tavrolink::open_examined_printer_node(path, examined, ""), nullptr);

    fs::create_symlink(notes, folder() / "swapped");
    fs::rename(folder() / "swapped", path);
    try {
        const auto connection = tavrolink::open_examined_printer_node(path, examined, "");
        connection->write_all("secret", 6);
        ADD_FAILURE() << "the changed path was opened";
    } catch (const tavrolink::DriverFailure& failure) {
        EXPECT_EQ(std::string(failure.what()),
                  path + " changed while it was opened: nothing was written to it");
    }
    std::ifstream in(notes);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "shopping list\n");
}

}  // namespace
