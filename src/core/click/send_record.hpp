// The record of a row of printers: one line per printer sent to (or not), saying which
// printer got which address and whether it answered on the network afterwards, as CSV
// that any spreadsheet opens. The command line appends it to the file given with
// --record; a window keeps the rows of its session in memory (the tool keeps nothing
// by itself) until the operator saves them. Never the passphrase.
#pragma once

#include <chrono>
#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "click/record_file.hpp"
#include "network/printer_watch.hpp"

struct SendRecordRow {
    // When the send ended, as record_time gives it.
    std::string time;
    // The value --device or --serial takes for the printer; empty when the driver
    // library chose it.
    std::string device;
    // The printer's name and serial number as --list gives them; empty when unknown.
    std::string name;
    std::string serial_number;
    std::string ip;
    std::string netmask;
    std::string gateway;
    std::string ssid;
    // "sent" or "not sent", and for the latter why, as the result line says it.
    std::string result;
    std::string reason;
    // Whether the printer answered on the network: "answered 8" (seconds after the
    // send), "no answer" (from outside the printer's network with why after a colon),
    // "not watched: why".
    std::string network;
};

namespace record_words {
inline constexpr const char* sent = "sent";
inline constexpr const char* not_sent = "not sent";
inline constexpr const char* no_answer = "no answer";
inline constexpr const char* watching = "watching";
inline constexpr const char* not_watched_without_wait = "not watched: no --wait";
inline constexpr const char* not_watched_not_sent = "not watched: not sent";
inline constexpr const char* not_watched_no_address =
    "not watched: the address is not an IPv4 address";
inline constexpr const char* not_watched_window_off = "not watched: the window does not look";
inline constexpr const char* not_watched_window_closed = "not watched: the window was closed";
}  // namespace record_words

// ISO 8601 in local time with its offset from UTC: "2027-01-03T23:31:38+01:00". Front
// ends call it on their UI thread only, and the command line has one thread.
std::string record_time(std::chrono::system_clock::time_point moment);
// The same from one moment's local and UTC broken-down times.
std::string record_time(const std::tm& local, const std::tm& utc);

// One field as RFC 4180 writes it: in double quotes (doubled inside) when it holds a
// comma, a quote or a line break. Bytes that are no UTF-8 become U+FFFD, and a field
// a spreadsheet would take for a formula (starting with = + - @, a tab or a carriage
// return) gets one leading apostrophe, so that opening the file runs nothing; so does
// one that starts with an apostrophe, so that taking one off always gives the value.
std::string csv_field(std::string_view value);

// The header line and a row's line, each ending in CR LF.
std::string record_header();
std::string record_line(const SendRecordRow& row);

// The network field for a watch that has ended (or is still watching).
std::string network_outcome(const PrinterWatch& watch);

// The rows of a window's session, in the order of the sends.
class SendRecord {
  public:
    // Returns the row's index, for its network outcome to come.
    std::size_t add(SendRecordRow row);
    void set_network(std::size_t index, std::string network);
    bool empty() const { return rows_.empty(); }
    const std::vector<SendRecordRow>& rows() const { return rows_; }
    // The lines of the rows from `first` on, after the header when `with_header`.
    std::string csv(bool with_header, std::size_t first = 0) const;

  private:
    std::vector<SendRecordRow> rows_;
};

// The rows from `first` on written to `path` in one write, after the header when the
// file has nothing in it (new, empty, or replaced): empty, or why they could not be.
std::string save_record(const SendRecord& record, const std::string& path, RecordFile::Mode mode,
                        std::size_t first = 0);
