// The command line's --record FILE: the file opened once before anything is sent, and
// one line appended per printer once its outcome is final (after its watch with
// --wait), with the name and serial number --list gives the printer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "click/address_plan.hpp"
#include "click/record_file.hpp"
#include "click/send_record.hpp"
#include "command_line_options.hpp"
#include "devices/printer_list.hpp"
#include "printing/send_outcome.hpp"

class CommandLineRecord {
  public:
    // Records nothing without --record.
    explicit CommandLineRecord(const CommandLineOptions& options);

    // Opens the file and writes the header when it has nothing in it; false, after
    // saying why on standard error, when it cannot be written.
    bool open();
    // The row of a printer's send, its network field still to be filled in.
    SendRecordRow row(const PlannedSend& send, const SendOutcome& outcome) const;
    // Appends the row's line; a failure is said on standard error, and the run goes on.
    void write(const SendRecordRow& row);
    // A row's line could not be written: the record misses a printer.
    bool failed() const { return failed_; }

  private:
    const CommandLineOptions& options;
    std::unique_ptr<RecordFile> file;
    std::vector<PrinterEntry> listed;
    bool failed_ = false;
};
