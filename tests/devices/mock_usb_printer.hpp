// A USB printer that no kernel driver holds (or, if asked, that the printer-class
// driver holds), on umockdev's testbed: its sysfs device and interface, and its usbfs
// node played by an ioctl handler, so that libusb enumerates it, opens it, claims its
// interface and sends it bulk transfers as it would a real one. The handler runs on
// the default GLib main context: whatever waits for the library must iterate it (a Qt
// event loop does; serve_while does for a plain call).
#pragma once

#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>
#include <umockdev.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <deque>
#include <functional>
#include <future>
#include <string>
#include <vector>

class MockUsbPrinter {
  public:
    enum class Behaviour {
        takes_data,
        // Bulk OUT transfers are never completed: the printer stalls.
        never_completes,
        // The first bulk OUT transfer is taken, then the device is gone.
        unplugged_after_first_transfer,
        // Another program has claimed the interface.
        claimed_elsewhere,
        // A bulk OUT transfer longer than taken_per_time_out is taken only in part, that
        // part when the driver gives up waiting and cancels it: a printer slower than
        // the driver's wait for one transfer.
        takes_slowly,
    };

    struct Description {
        std::string port = "1-4";
        int bus = 1;
        int address = 5;
        std::string manufacturer = "Acme";
        std::string product = "Label 2";
        std::string serial_number;
        // Its answer to GET_DEVICE_ID; none (a stalled request) when empty.
        std::string device_id;
        // Bound by the printer-class driver, with this node ("lp0"), when not empty.
        std::string printer_node;
        // With Behaviour::takes_slowly: the bytes of a transfer taken before it is
        // cancelled.
        std::size_t taken_per_time_out = 0;
    };

    MockUsbPrinter(UMockdevTestbed* testbed, Description description, Behaviour behaviour)
        : description_(std::move(description)), behaviour_(behaviour) {
        add_to(testbed);
        handler_ = umockdev_ioctl_base_new();
        g_signal_connect(handler_, "handle-ioctl", G_CALLBACK(&MockUsbPrinter::on_ioctl), this);
        GError* error = nullptr;
        if (!umockdev_testbed_attach_ioctl(testbed, device_node().c_str(), handler_, &error)) {
            std::fprintf(stderr, "cannot attach the printer's handler: %s\n", error->message);
            g_error_free(error);
        }
    }
    ~MockUsbPrinter() {
        for (const Pending& transfer : pending_) {
            g_object_unref(transfer.urb);
        }
        for (UMockdevIoctlData* urb : completed_) {
            g_object_unref(urb);
        }
        g_object_unref(handler_);
    }
    MockUsbPrinter(const MockUsbPrinter&) = delete;
    MockUsbPrinter& operator=(const MockUsbPrinter&) = delete;

    // Bus 1 and address 5 give /dev/bus/usb/001/005. The busnum and devnum attributes in add_to
    // come from the same two fields and must keep agreeing with this path.
    std::string device_node() const {
        char node[32];
        std::snprintf(node, sizeof node, "/dev/bus/usb/%03d/%03d", description_.bus,
                      description_.address);
        return node;
    }

    // The bytes of the bulk OUT transfers the printer completed, in order.
    const std::string& received() const { return received_; }
    // Every ioctl request made on the device node, in order.
    const std::vector<unsigned long>& requests() const { return requests_; }
    // Refused requests count too, since on_ioctl logs a request before it decides the answer.
    bool saw(unsigned long request) const {
        for (const unsigned long seen : requests_) {
            if (seen == request) {
                return true;
            }
        }
        return false;
    }

    // Runs `call` on a thread of its own while this thread serves the device.
    template <typename Call>
    static auto serve_while(Call call) {
        // The call needs a second thread: a blocking libusb call made on this one would wait for
        // answers that only this thread can give.
        auto result = std::async(std::launch::async, call);
        while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
            // FALSE keeps the iteration from blocking. A blocking one could sleep on after the
            // call has returned, as the end of the call wakes no GLib source.
            g_main_context_iteration(nullptr, FALSE);
        }
        // An exception thrown by the call is rethrown here, on the serving thread.
        return result.get();
    }

  private:
    static std::string hex(const std::vector<unsigned char>& bytes) {
        std::string text;
        // Two digits and the terminating null; a byte of 10 becomes "0a", so the zero padding
        // keeps two characters per byte.
        char pair[3];
        for (const unsigned char byte : bytes) {
            std::snprintf(pair, sizeof pair, "%02x", byte);
            text += pair;
        }
        return text;
    }

    // Device, configuration, one printer interface (7/1/2) with bulk OUT 0x01 and
    // bulk IN 0x82.
    static std::string descriptors() {
        return hex({0x12, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x40, 0x34, 0x12, 0x78, 0x56, 0x00,
                    0x01, 0x01, 0x02, 0x03, 0x01, 0x09, 0x02, 0x20, 0x00, 0x01, 0x01, 0x00, 0x80,
                    0x32, 0x09, 0x04, 0x00, 0x00, 0x02, 0x07, 0x01, 0x02, 0x00, 0x07, 0x05, 0x01,
                    0x02, 0x40, 0x00, 0x00, 0x07, 0x05, 0x82, 0x02, 0x40, 0x00, 0x00});
    }

    void add_to(UMockdevTestbed* testbed) const {
        const Description& d = description_;
        const std::string device =
            "/devices/pci0000:00/0000:00:14.0/usb" + std::to_string(d.bus) + "/" + d.port;
        // In umockdev's record format P is the sysfs path, N the node, E a uevent property, A a
        // text attribute, H a binary attribute in hex and L a link. N is relative to /dev, hence
        // substr(5): "/dev/bus/usb/001/005" becomes "bus/usb/001/005".
        std::string text =
            "P: " + device + "\nN: " + device_node().substr(5) + "\nE: DEVNAME=" + device_node() +
            "\nE: DEVTYPE=usb_device\nE: SUBSYSTEM=usb\nE: ID_USB_INTERFACES=:070102:"
            "\nA: busnum=" +
            std::to_string(d.bus) + "\nA: devnum=" + std::to_string(d.address) +
            "\nA: idVendor=1234\nA: idProduct=5678\nA: bConfigurationValue=1"
            "\nA: speed=480\n";
        if (!d.manufacturer.empty()) {
            text += "A: manufacturer=" + d.manufacturer + "\n";
        }
        if (!d.product.empty()) {
            text += "A: product=" + d.product + "\n";
        }
        if (!d.serial_number.empty()) {
            text += "A: serial=" + d.serial_number + "\n";
        }
        text += "H: descriptors=" + descriptors() + "\n";
        // Port "1-4" gives ".../usb1/1-4/1-4:1.0": the port, then configuration 1 and interface 0,
        // which must match bConfigurationValue and bInterfaceNumber.
        const std::string interface = device + "/" + d.port + ":1.0";
        std::string interface_text =
            "P: " + interface +
            "\nE: DEVTYPE=usb_interface\nE: SUBSYSTEM=usb\nA: bInterfaceClass=07"
            "\nA: bInterfaceSubClass=01\nA: bInterfaceProtocol=02\nA: bInterfaceNumber=00"
            "\nA: bAlternateSetting= 0\n";
        if (!d.printer_node.empty()) {
            interface_text +=
                "E: DRIVER=usblp\nL: driver=../../../../../../bus/usb/drivers/usblp\n";
        }
        add(testbed, text);
        add(testbed, interface_text);
        // The node's name must be "lp" and a number: substr(2) turns "lp3" into the minor number
        // of "180:3".
        if (!d.printer_node.empty()) {
            // The kernel's numbers: the printer-class driver's nodes are 180:0 … 180:15.
            add(testbed, "P: " + interface + "/usbmisc/" + d.printer_node + "\nN: usb/" +
                             d.printer_node + "\nE: DEVNAME=/dev/usb/" + d.printer_node +
                             "\nE: SUBSYSTEM=usbmisc\nA: dev=180:" + d.printer_node.substr(2) +
                             "\n");
        }
    }

    static void add(UMockdevTestbed* testbed, const std::string& text) {
        GError* error = nullptr;
        if (!umockdev_testbed_add_from_string(testbed, text.c_str(), &error)) {
            std::fprintf(stderr, "cannot add the printer: %s\n", error->message);
            g_error_free(error);
        }
    }

    // The result is a new reference for the caller to drop, or null on failure; the error's
    // details are discarded, so callers test the pointer.
    static UMockdevIoctlData* resolve(UMockdevIoctlData* data, std::size_t offset,
                                      std::size_t length) {
        GError* error = nullptr;
        UMockdevIoctlData* resolved = umockdev_ioctl_data_resolve(data, offset, length, &error);
        if (error != nullptr) {
            g_error_free(error);
        }
        return resolved;
    }

    static usbdevfs_urb* urb_of(UMockdevIoctlData* data) {
        return reinterpret_cast<usbdevfs_urb*>(data->data);
    }

    // Finishing an URB only queues it: libusb sees the status and length when it reaps. The
    // caller's reference passes to completed_.
    void complete(UMockdevIoctlData* urb, int status, int actual_length) {
        urb_of(urb)->status = status;
        urb_of(urb)->actual_length = actual_length;
        completed_.push_back(urb);
    }

    // The printer's side of one URB, whose reference it takes; false to refuse it
    // with ENODEV.
    bool submit(UMockdevIoctlData* urb_data) {
        usbdevfs_urb* urb = urb_of(urb_data);
        UMockdevIoctlData* buffer =
            resolve(urb_data, offsetof(usbdevfs_urb, buffer), urb->buffer_length);
        if (buffer == nullptr) {
            g_object_unref(urb_data);
            return false;
        }
        const bool taken = take(urb_data, buffer->data);
        g_object_unref(buffer);
        return taken;
    }

    bool take(UMockdevIoctlData* urb_data, unsigned char* data) {
        usbdevfs_urb* urb = urb_of(urb_data);
        if (urb->type == USBDEVFS_URB_TYPE_CONTROL) {
            const unsigned char* setup = data;
            if (setup[0] == 0xA1 && setup[1] == 0 && !description_.device_id.empty()) {
                const std::size_t length = description_.device_id.size() + 2;
                std::string reply = {static_cast<char>(length >> 8), static_cast<char>(length)};
                reply += description_.device_id;
                const int room = urb->buffer_length - 8;
                const int sent = std::min<int>(room, static_cast<int>(reply.size()));
                std::copy(reply.begin(), reply.begin() + sent, data + 8);
                complete(urb_data, 0, sent);
            } else {
                complete(urb_data, -EPIPE, 0);
            }
            return true;
        }
        switch (behaviour_) {
            case Behaviour::never_completes:
                pending_.push_back({urb_data, {}});
                return true;
            case Behaviour::takes_slowly:
                if (static_cast<std::size_t>(urb->buffer_length) >
                    description_.taken_per_time_out) {
                    pending_.push_back(
                        {urb_data, std::string(reinterpret_cast<const char*>(data),
                                               static_cast<std::size_t>(urb->buffer_length))});
                    return true;
                }
                break;
            case Behaviour::unplugged_after_first_transfer:
                if (bulk_transfers_ > 0) {
                    g_object_unref(urb_data);
                    return false;
                }
                break;
            default:
                break;
        }
        ++bulk_transfers_;
        received_.append(reinterpret_cast<const char*>(data),
                         static_cast<std::size_t>(urb->buffer_length));
        complete(urb_data, 0, urb->buffer_length);
        return true;
    }

    // A cancelled URB comes back with -ENOENT and what was taken of it, as the kernel
    // gives it back.
    bool discard(unsigned long client_address) {
        for (auto it = pending_.begin(); it != pending_.end(); ++it) {
            if (it->urb->client_addr == client_address) {
                const std::size_t taken =
                    behaviour_ == Behaviour::takes_slowly ? description_.taken_per_time_out : 0;
                received_.append(it->bytes, 0, taken);
                complete(it->urb, -ENOENT, static_cast<int>(taken));
                pending_.erase(it);
                return true;
            }
        }
        return false;
    }

    static gboolean on_ioctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self) {
        auto& printer = *static_cast<MockUsbPrinter*>(self);
        const unsigned long request = umockdev_ioctl_client_get_request(client);
        UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
        printer.requests_.push_back(request);
        long result = 0;
        int error = 0;
        switch (request) {
            case USBDEVFS_GET_CAPABILITIES:
                if (UMockdevIoctlData* capabilities = resolve(arg, 0, sizeof(std::uint32_t))) {
                    // With no capability bits offered, libusb may split a long transfer into
                    // several URBs, each of which take counts separately.
                    std::fill_n(capabilities->data, sizeof(std::uint32_t), 0);
                    g_object_unref(capabilities);
                }
                break;
            case USBDEVFS_GETDRIVER:
                result = -1;
                // usbfs gives ENODATA when no kernel driver is bound to the interface.
                error = ENODATA;
                break;
            case USBDEVFS_CLAIMINTERFACE:
                if (printer.behaviour_ == Behaviour::claimed_elsewhere) {
                    result = -1;
                    error = EBUSY;
                }
                break;
            case USBDEVFS_RELEASEINTERFACE:
            case USBDEVFS_SETINTERFACE:
                break;
            case USBDEVFS_SUBMITURB:
                // submit takes over the URB's reference, whatever it returns, so none is dropped
                // here.
                if (UMockdevIoctlData* urb = resolve(arg, 0, sizeof(usbdevfs_urb));
                    urb == nullptr || !printer.submit(urb)) {
                    result = -1;
                    error = ENODEV;
                }
                break;
            case USBDEVFS_DISCARDURB:
                // The argument is the URB's address in the client, not a structure to resolve; its
                // size is checked before it is read. An URB that is not parked gives EINVAL.
                if (arg->data_len < static_cast<int>(sizeof(unsigned long)) ||
                    !printer.discard(*reinterpret_cast<unsigned long*>(arg->data))) {
                    result = -1;
                    error = EINVAL;
                }
                break;
            case USBDEVFS_REAPURB:
            case USBDEVFS_REAPURBNDELAY:
                if (printer.completed_.empty()) {
                    result = -1;
                    // Nothing finished yet: both reap requests return at once, the blocking one
                    // included.
                    error = EAGAIN;
                } else if (UMockdevIoctlData* slot = resolve(arg, 0, sizeof(void*))) {
                    UMockdevIoctlData* urb = printer.completed_.front();
                    printer.completed_.pop_front();
                    // Writes the URB's client address into libusb's pointer, so that libusb
                    // recognises the URB it submitted. The queue's reference is dropped only after
                    // this.
                    umockdev_ioctl_data_set_ptr(slot, 0, urb);
                    g_object_unref(urb);
                    g_object_unref(slot);
                }
                break;
            default:
                result = -1;
                error = ENOTTY;
        }
        // The client's ioctl call waits for this answer, so each case must fall through to it
        // exactly once.
        umockdev_ioctl_client_complete(client, result, error);
        return TRUE;
    }

    Description description_;
    Behaviour behaviour_;
    UMockdevIoctlBase* handler_ = nullptr;
    // A bulk OUT transfer not completed yet, with the bytes it carries.
    struct Pending {
        UMockdevIoctlData* urb;
        std::string bytes;
    };
    std::deque<Pending> pending_;
    std::deque<UMockdevIoctlData*> completed_;
    int bulk_transfers_ = 0;
    std::string received_;
    std::vector<unsigned long> requests_;
};
