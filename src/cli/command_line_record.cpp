/*
 * Ties each printer's planned send and its outcome to a row of the CSV record and appends that
 * row. open() comes first: it creates the file object that write() appends through and fills the
 * list of connected printers in which row() looks up a name and serial number. Without a record
 * file open() succeeds and write() does nothing, so the caller takes the same steps either way.
 */
#include "command_line_record.hpp"

#include <iostream>

#include "form/message.hpp"

namespace {

void report(const std::string& text) {
    std::cerr << program_name << ": " << text << std::endl;
}

}  // namespace

// Only a reference is kept, so the options must outlive this object.
CommandLineRecord::CommandLineRecord(const CommandLineOptions& options) : options(options) {}

bool CommandLineRecord::open() {
    if (!options.record_file) {
        return true;
    }
    file = std::make_unique<RecordFile>(*options.record_file, RecordFile::Mode::append);
    std::string error = file->error();
    if (error.empty()) {
        // The empty row leaves just the header to write, so an unwritable file shows up before the
        // first send.
        error = file->append({}, record_header());
    }
    if (!error.empty()) {
        report("cannot write the record to " + in_quotes(*options.record_file) + ": " + error +
               "; nothing was sent");
        file.reset();
        return false;
    }
    // Named as --list names them, but without loading the driver library: its load
    // belongs to the send, within --timeout, not to the main thread before it.
    listed = make_printer_list(find_connected_devices(), true).entries;
    return true;
}

SendRecordRow CommandLineRecord::row(const PlannedSend& send, const SendOutcome& outcome) const {
    SendRecordRow row;
    row.time = record_time(outcome.finished);
    // A USB printer left for the library to find keeps an empty device field, which then matches
    // no entry below: its name and serial number stay empty too.
    if (send.printer.kind != PrinterChoice::Kind::usb) {
        row.device = send.printer.name;
    }
    for (const PrinterEntry& entry : listed) {
        const bool same = send.printer.kind == PrinterChoice::Kind::serial
                              ? entry.choice.kind == PrinterChoice::Kind::serial &&
                                    entry.choice.name == send.printer.name
                              : !row.device.empty() && device_option_value(entry) == row.device;
        if (same) {
            row.name = entry.label;
            row.serial_number = entry.serial_number;
            break;
        }
    }
    row.ip = send.ip;
    row.netmask = options.netmask;
    row.gateway = options.gateway;
    row.ssid = options.ssid;
    row.result = outcome.sent ? record_words::sent : record_words::not_sent;
    row.reason = outcome.sent ? std::string() : english(outcome.reason);
    return row;
}

void CommandLineRecord::write(const SendRecordRow& row) {
    if (!file) {
        return;
    }
    if (const std::string error = file->append(record_line(row), record_header()); !error.empty()) {
        // Nothing resets this, so one lost line marks the whole run.
        failed_ = true;
        report("the record of " + row.ip + " could not be written to " +
               in_quotes(*options.record_file) + ": " + error);
    }
}
