/*
 * Turns the rows of a session into CSV text and hands it to RecordFile in a single append. Each
 * value passes from record_line through csv_field, which repairs its UTF-8, then guards its first
 * character, then quotes it. The time and network fields are plain text by then, in the forms
 * record_time and network_outcome produce. A row can be added before its network outcome is known
 * and completed later through the index add returned.
 */
#include "click/send_record.hpp"

#include <ctime>
#include <iterator>

#include "form/utf8.hpp"

namespace {

// Minutes east of UTC for a local and a UTC broken-down time of one moment; they lie
// at most a day apart.
long offset_minutes(const std::tm& local, const std::tm& utc) {
    int days = local.tm_yday - utc.tm_yday;
    // Across New Year the day numbers differ by about a year, so the year decides instead. Local
    // 00:30 on 1 January against 23:30 UTC on 31 December gives 1 day, then 1440 - 1380 + 0 = 60
    // minutes.
    if (local.tm_year != utc.tm_year) {
        days = local.tm_year < utc.tm_year ? -1 : 1;
    }
    return days * 24L * 60L + (local.tm_hour - utc.tm_hour) * 60L + (local.tm_min - utc.tm_min);
}

// Each byte sequence that is not UTF-8 replaced with U+FFFD, one for each bad byte.
std::string valid_utf8(std::string_view text) {
    if (is_valid_utf8(text)) {
        return std::string(text);
    }
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The lead byte alone tells the length; 0 marks a byte that cannot start a sequence. A
        // sequence cut off at the end, such as E2 82, fails the length test at E2 and has no lead
        // at 82, so it becomes two U+FFFD.
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length != 0 && at + length <= text.size() && is_valid_utf8(text.substr(at, length))) {
            out.append(text.substr(at, length));
            at += length;
        } else {
            out.append("\xEF\xBF\xBD");
            ++at;
        }
    }
    return out;
}

}  // namespace

std::string record_time(std::chrono::system_clock::time_point moment) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    // localtime and gmtime may share one static buffer, so the first result is copied out before
    // the second call.
    const std::tm local = *std::localtime(&seconds);
    const std::tm utc = *std::gmtime(&seconds);
    return record_time(local, utc);
}

std::string record_time(const std::tm& local, const std::tm& utc) {
    char text[40] = {};
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    const long offset = offset_minutes(local, utc);
    // The sign is written apart from the digits, so the division works on a positive number: -210
    // gives 210, then 3 and 30, written -03:30.
    const long size = offset < 0 ? -offset : offset;
    const auto two_digits = [](long value) {
        return std::string(1, static_cast<char>('0' + value / 10 % 10)) +
               static_cast<char>('0' + value % 10);
    };
    return std::string(text) + (offset < 0 ? '-' : '+') + two_digits(size / 60) + ":" +
           two_digits(size % 60);
}

std::string csv_field(std::string_view value) {
    std::string field = valid_utf8(value);
    // This comes before the quoting, so that the apostrophe ends up inside the quotes: -5,0
    // becomes "'-5,0".
    if (!field.empty() && std::string_view("=+-@\t\r'").find(field.front()) != std::string::npos) {
        field.insert(field.begin(), '\'');
    }
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
        return field;
    }
    std::string quoted = "\"";
    for (const char c : field) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

std::string record_header() {
    return "time,device,printer,serial number,IP address,netmask,gateway,SSID,result,reason,"
           "network\r\n";
}

std::string record_line(const SendRecordRow& row) {
    // The order here has to match the column names in record_header, since nothing else ties a
    // value to its column.
    const std::string* fields[] = {&row.time,   &row.device,  &row.name,    &row.serial_number,
                                   &row.ip,     &row.netmask, &row.gateway, &row.ssid,
                                   &row.result, &row.reason,  &row.network};
    std::string line = csv_field(*fields[0]);
    for (std::size_t index = 1; index < std::size(fields); ++index) {
        line += ',' + csv_field(*fields[index]);
    }
    return line + "\r\n";
}

std::string network_outcome(const PrinterWatch& watch) {
    switch (watch.state()) {
        case PrinterWatch::State::watching:
            return record_words::watching;
        case PrinterWatch::State::answered:
            // Whole seconds, rounded down: an answer after 8.9 seconds is recorded as "answered
            // 8".
            return "answered " +
                   std::to_string(
                       std::chrono::floor<std::chrono::seconds>(watch.answered_after()).count());
        case PrinterWatch::State::gave_up:
            // From outside, the silence may be this computer's not seeing the printer.
            return watch.is_outside() ? std::string(record_words::no_answer) +
                                            ": this computer is not on the printer's network"
                                      : record_words::no_answer;
        case PrinterWatch::State::no_route:
            return std::string(record_words::no_answer) +
                   ": no route leads to the printer's network";
        case PrinterWatch::State::off_network:
            return "not watched: this computer is not on the printer's network";
        case PrinterWatch::State::cannot_tell:
            return "not watched: something answered at the address before the send";
        case PrinterWatch::State::cancelled:
            return "not watched: the watch ended before the printer answered";
    }
    return {};
}

std::size_t SendRecord::add(SendRecordRow row) {
    // Rows are only ever appended, so an index handed out earlier keeps naming the same row.
    rows_.push_back(std::move(row));
    return rows_.size() - 1;
}

void SendRecord::set_network(std::size_t index, std::string network) {
    // An index past the end is ignored.
    if (index < rows_.size()) {
        rows_[index].network = std::move(network);
    }
}

std::string SendRecord::csv(bool with_header, std::size_t first) const {
    std::string text = with_header ? record_header() : std::string();
    for (std::size_t index = first; index < rows_.size(); ++index) {
        text += record_line(rows_[index]);
    }
    return text;
}

std::string save_record(const SendRecord& record, const std::string& path, RecordFile::Mode mode,
                        std::size_t first) {
    // In replace mode the old content is gone once this opens the file, before any row is written.
    RecordFile file(path, mode);
    if (!file.is_open()) {
        return file.error();
    }
    // The rows go without their header and the header goes separately, because only append,
    // looking at the file's size, can tell whether it is needed.
    return file.append(record.csv(false, first), record_header());
}
