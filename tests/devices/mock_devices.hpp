// A device tree for the listing's tests: umockdev's testbed, which the program sees
// in place of /sys when run under umockdev-wrapper. The kernel gives every class
// device a "device" link to its parent; the testbed does not, so add() makes it.
#pragma once

#include <umockdev.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class MockDevices {
  public:
    MockDevices() : testbed_(umockdev_testbed_new()) {}
    ~MockDevices() { g_object_unref(testbed_); }
    MockDevices(const MockDevices&) = delete;
    MockDevices& operator=(const MockDevices&) = delete;

    using Pairs = std::vector<std::pair<std::string, std::string>>;

    // Adds a device and returns its sysfs path; with a parent, links "device" to it.
    std::string add(const char* subsystem, const char* name, const std::string& parent,
                    const Pairs& attributes = {}, const Pairs& properties = {}) {
        std::vector<const gchar*> attribute_list = flat(attributes);
        std::vector<const gchar*> property_list = flat(properties);
        gchar* path = umockdev_testbed_add_devicev(
            testbed_, subsystem, name, parent.empty() ? nullptr : parent.c_str(),
            const_cast<gchar**>(attribute_list.data()), const_cast<gchar**>(property_list.data()));
        std::string added = path != nullptr ? path : "";
        g_free(path);
        if (!parent.empty() && !added.empty()) {
            gchar* root = umockdev_testbed_get_root_dir(testbed_);
            std::filesystem::create_directory_symlink("..", std::string(root) + added + "/device");
            g_free(root);
        }
        return added;
    }

    // A USB printer's device (with its serial number, unless empty), its interface
    // (with its device ID, unless empty) and its lpN node; returns their sysfs paths,
    // the node's first, for remove().
    std::vector<std::string> add_usb_printer(const char* node, const char* interface,
                                             const std::string& device_id,
                                             const std::string& serial_number = "") {
        Pairs device_attributes;
        if (!serial_number.empty()) {
            device_attributes.emplace_back("serial", serial_number);
        }
        const std::string usb =
            add("usb", (std::string(interface) + "-dev").c_str(), "", device_attributes);
        Pairs attributes;
        if (!device_id.empty()) {
            attributes.emplace_back("ieee1284_id", device_id);
        }
        const std::string printer_interface = add("usb", interface, usb, attributes);
        return {add("usbmisc", node, printer_interface, {},
                    {{"DEVNAME", std::string("/dev/usb/") + node}}),
                printer_interface, usb};
    }

    // Unplugs what add_usb_printer added (or any devices), each with a "remove" uevent.
    void remove(const std::vector<std::string>& sysfs_paths) {
        for (const std::string& path : sysfs_paths) {
            umockdev_testbed_uevent(testbed_, path.c_str(), "remove");
            umockdev_testbed_remove_device(testbed_, path.c_str());
        }
    }

    // A serial port behind a USB adapter.
    void add_serial_port(const char* name) {
        add("tty", name, add("usb", (std::string(name) + "-adapter").c_str(), ""));
    }

    UMockdevTestbed* testbed() const { return testbed_; }

  private:
    static std::vector<const gchar*> flat(const Pairs& pairs) {
        std::vector<const gchar*> list;
        for (const auto& [key, value] : pairs) {
            list.push_back(key.c_str());
            list.push_back(value.c_str());
        }
        list.push_back(nullptr);
        return list;
    }

    UMockdevTestbed* testbed_;
};
