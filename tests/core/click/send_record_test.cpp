// The record's CSV: quoting, formulas made harmless, bytes that are no UTF-8, the time
// with its offset, the network outcomes, and a session's rows saved to a file.
#include "click/send_record.hpp"

#include "click/record_saving.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>

namespace {

using std::chrono::seconds;

// The name becomes part of the GoogleTest test name, so it must be unique in the suite and made of
// letters, digits and underscores. The other two are std::string and not char pointers, so that
// they compare by content and can hold bytes that are not valid UTF-8.
struct FieldCase {
    const char* name;
    std::string value;
    std::string field;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FieldCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name;
}

class CsvFieldTest : public testing::TestWithParam<FieldCase> {};

TEST_P(CsvFieldTest, WritesTheFieldAsASpreadsheetReadsIt) {
    EXPECT_EQ(csv_field(GetParam().value), GetParam().field);
}

// The apostrophe goes in before the quoting is decided: =A1,B1 first becomes '=A1,B1 and is then
// quoted for its comma, apostrophe inside. A leading tab gets the apostrophe but no quotes, a
// leading carriage return gets both. Each byte that is not part of valid UTF-8 becomes one U+FFFD
// (EF BF BD), so the cut sequence E7 BD gives two. With FF=x the replacement character comes
// first, so the equals sign no longer leads and gets no apostrophe. Literals are split after a hex
// escape because a following b would be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Fields, CsvFieldTest,
    testing::Values(
        FieldCase{"plain", "Shop WiFi", "Shop WiFi"}, FieldCase{"empty", "", ""},
        FieldCase{"comma", "a,b", "\"a,b\""},
        FieldCase{"quote", "say \"hi\"", "\"say \"\"hi\"\"\""},
        FieldCase{"line_feed", "a\nb", "\"a\nb\""}, FieldCase{"crlf", "a\r\nb", "\"a\r\nb\""},
        FieldCase{"chinese", "王伟的网络", "王伟的网络"}, FieldCase{"equals", "=1+2", "'=1+2"},
        FieldCase{"plus", "+1", "'+1"}, FieldCase{"minus", "-1", "'-1"},
        FieldCase{"at", "@SUM(A1)", "'@SUM(A1)"}, FieldCase{"tab", "\tx", "'\tx"},
        FieldCase{"carriage_return", "\rx", "\"'\rx\""},
        FieldCase{"formula_with_comma", "=A1,B1", "\"'=A1,B1\""},
        FieldCase{"apostrophe_inside_only", "a=b", "a=b"},
        // One taken off always gives the value back: "'-x" is not "-x".
        FieldCase{"leading_apostrophe", "'-x", "''-x"}, FieldCase{"apostrophe_alone", "'", "''"},
        FieldCase{"lone_byte",
                  std::string("a\xFF"
                              "b"),
                  "a\xEF\xBF\xBD"
                  "b"},
        FieldCase{"cut_sequence",
                  std::string("\xE7\xBD"
                              "x"),
                  "\xEF\xBF\xBD\xEF\xBF\xBDx"},
        FieldCase{"overlong", std::string("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD"},
        FieldCase{"bad_then_formula", std::string("\xFF=x"), "\xEF\xBF\xBD=x"}),
    [](const testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

// The values stand in the order of the header's columns, since the row is filled by position. The
// SSID holds a comma and quotes so that a whole line goes through the quoting too, and the reason
// is empty, as for a send that worked. Each call returns a fresh row, which tests change before
// adding it.
SendRecordRow sample_row() {
    return {"2027-01-03T23:31:38+01:00",
            "/dev/usb/lp0",
            "USB: Acme Receipt 80 (lp0)",
            "A1",
            "192.168.1.100",
            "255.255.255.0",
            "192.168.1.1",
            "Shop, \"east\"",
            "sent",
            "",
            "answered 8"};
}

TEST(SendRecordTest, LinesHaveElevenFieldsAndEndInCrLf) {
    EXPECT_EQ(record_header(),
              "time,device,printer,serial number,IP address,netmask,gateway,SSID,result,reason,"
              "network\r\n");
    // The empty reason still takes its place, as the two commas after sent show; without them the
    // network outcome would slide into the reason column.
    EXPECT_EQ(record_line(sample_row()),
              "2027-01-03T23:31:38+01:00,/dev/usb/lp0,USB: Acme Receipt 80 (lp0),A1,192.168.1.100,"
              "255.255.255.0,192.168.1.1,\"Shop, \"\"east\"\"\",sent,,answered 8\r\n");
}

// Fills in just what the time cases need. The day of the year counts from 0, so 0 is 1 January and
// 364 is 31 December of a year that is not a leap year. Any value but 0 is given the date 31
// December, so other days would leave the date and the day of the year at odds.
std::tm broken_down(int year, int yday, int hour, int minute) {
    std::tm time{};
    // tm_year counts from 1900, so 2027 is stored as 127.
    time.tm_year = year - 1900;
    time.tm_yday = yday;
    time.tm_hour = hour;
    time.tm_min = minute;
    // strftime reads the month and day; these cases keep to the first of a month.
    time.tm_mon = yday == 0 ? 0 : 11;
    time.tm_mday = yday == 0 ? 1 : 31;
    return time;
}

TEST(SendRecordTest, TimeCarriesItsOffsetFromUtcAcrossDaysAndYears) {
    struct Case {
        std::tm local;
        std::tm utc;
        const char* text;
    };
    // The offset is local time less UTC, with the change of day counted in. For 02:45 on 1 January
    // against 23:00 on 31 December that is 165 - 1380 + 1440 = 225 minutes, or +03:45. For 22:00
    // on 31 December against 01:00 on 1 January it is 1320 - 60 - 1440 = -180 minutes, or -03:00.
    // The last case, -570 minutes, shows that one sign covers both hours and minutes: -09:30.
    const Case cases[] = {
        {broken_down(2027, 0, 12, 0), broken_down(2027, 0, 12, 0), "2027-01-01T12:00:00+00:00"},
        {broken_down(2027, 0, 17, 30), broken_down(2027, 0, 12, 0), "2027-01-01T17:30:00+05:30"},
        {broken_down(2027, 0, 2, 45), broken_down(2026, 364, 23, 0), "2027-01-01T02:45:00+03:45"},
        {broken_down(2026, 364, 22, 0), broken_down(2027, 0, 1, 0), "2026-12-31T22:00:00-03:00"},
        {broken_down(2027, 0, 0, 0), broken_down(2027, 0, 9, 30), "2027-01-01T00:00:00-09:30"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(record_time(c.local, c.utc), c.text);
    }
    // This overload depends on the clock and the time zone of the machine, so only the shape of
    // the text can be checked. regex_match must cover the whole string, so stray text before or
    // after the time fails as well.
    EXPECT_TRUE(std::regex_match(record_time(std::chrono::system_clock::now()),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)")));
}

TEST(SendRecordTest, NetworkOutcomeSaysHowTheWatchEnded) {
    // Times are handed to the watch as values, so the test plays through seconds of watching
    // without waiting for them.
    const PrinterWatch::TimePoint sent{seconds(1000)};
    PrinterWatch answered("192.168.1.100", "192.168.1.0/24", sent);
    EXPECT_EQ(network_outcome(answered), "watching");
    answered.look_started(sent + seconds(8));
    // The look runs from 8 s to 8.9 s after the send, and the outcome says 8: whole seconds, not
    // rounded up to 9.
    answered.look_finished(LookResult::answered, sent + std::chrono::milliseconds(8900));
    EXPECT_EQ(network_outcome(answered), "answered 8");

    PrinterWatch silent("192.168.1.100", "192.168.1.0/24", sent, seconds(3));
    // No look was ever started here. An update at 4 s, past the limit of 3 s given above, is
    // enough to end the watch.
    silent.update(sent + seconds(4));
    EXPECT_EQ(network_outcome(silent), "no answer");

    PrinterWatch elsewhere("192.168.1.100", "192.168.1.0/24", sent);
    elsewhere.look_started(sent);
    elsewhere.look_finished(LookResult::off_network, sent);
    EXPECT_EQ(network_outcome(elsewhere),
              "not watched: this computer is not on the printer's network");

    EXPECT_EQ(network_outcome(PrinterWatch::cannot_tell("192.168.1.100", sent)),
              "not watched: something answered at the address before the send");

    PrinterWatch cancelled("192.168.1.100", "192.168.1.0/24", sent);
    // Cancelled before any look has finished, so the outcome must not claim that the printer
    // failed to answer.
    cancelled.cancel();
    EXPECT_EQ(network_outcome(cancelled),
              "not watched: the watch ended before the printer answered");

    // From a computer with no address in the printer's network.
    PrinterWatch unseen = PrinterWatch::from_outside("10.20.0.5", "10.20.0.0/24", sent, seconds(3));
    unseen.update(sent + seconds(4));
    EXPECT_EQ(network_outcome(unseen), "no answer: this computer is not on the printer's network");
    PrinterWatch unreachable =
        PrinterWatch::from_outside("10.20.0.5", "10.20.0.0/24", sent, seconds(3));
    unreachable.look_started(sent);
    // The missing route ends this watch at the very time of the send, long before its limit of 3
    // s, and the outcome gives the route as the reason instead of the plain lack of an answer.
    unreachable.look_finished(LookResult::no_route, sent);
    EXPECT_EQ(network_outcome(unreachable), "no answer: no route leads to the printer's network");
}

// Reads in binary so that the CR LF line ends arrive unchanged on every platform. A file that
// cannot be opened reads as an empty string, so a missing file shows up as a failed comparison and
// not as an exception.
std::string contents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Gives each test a folder of its own under the system's temporary directory. The random number in
// its name keeps test processes that run at the same time apart.
class SaveRecordTest : public testing::Test {
  protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("send_record_test-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder);
    }
    // Runs after a failed ASSERT too. Record files that are local to a test body are closed by
    // then, which matters where an open file cannot be deleted.
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string path(const char* name) const { return (folder / name).string(); }

    std::filesystem::path folder;
};

TEST_F(SaveRecordTest, AppendsWithOneHeaderAndReplacesWhenAsked) {
    SendRecord record;
    EXPECT_TRUE(record.empty());
    // add returns the row's index, which set_network takes later, once the outcome of the watch is
    // known.
    const std::size_t first = record.add(sample_row());
    SendRecordRow second = sample_row();
    second.ip = "192.168.1.101";
    second.network = "watching";
    const std::size_t later = record.add(second);
    record.set_network(later, "no answer");
    // An index past the last row must be ignored: with two rows, index 10 changes nothing and adds
    // nothing.
    record.set_network(first + 10, "ignored: no such row");
    ASSERT_EQ(record.rows().size(), 2u);
    EXPECT_EQ(record.rows()[1].network, "no answer");

    const std::string file = path("record.csv");
    const std::string once =
        record_header() + record_line(record.rows()[0]) + record_line(record.rows()[1]);
    // An empty string means that the save worked; otherwise the string holds the reason.
    EXPECT_EQ(save_record(record, file, RecordFile::Mode::append), "");
    EXPECT_EQ(contents(file), once);
    EXPECT_EQ(save_record(record, file, RecordFile::Mode::append), "");
    // save_record keeps no memory of earlier saves, so the second append writes both rows again.
    // Cutting the header's length off the front leaves just those two lines, which proves that no
    // second header was written.
    EXPECT_EQ(contents(file), once + once.substr(record_header().size()));
    EXPECT_EQ(save_record(record, file, RecordFile::Mode::replace), "");
    EXPECT_EQ(contents(file), once);

    // An empty file gets the header as a new one does.
    std::ofstream(path("empty.csv")).close();
    EXPECT_EQ(save_record(record, path("empty.csv"), RecordFile::Mode::append), "");
    EXPECT_EQ(contents(path("empty.csv")), once);
}

TEST_F(SaveRecordTest, TwoWritersOpeningANewFileTogetherWriteOneHeader) {
    // Both open the file while it is still empty, as two runs started together do; the
    // header goes to whichever writes first, under the file's lock.
    const std::string file = path("together.csv");
    RecordFile one(file, RecordFile::Mode::append);
    RecordFile other(file, RecordFile::Mode::append);
    ASSERT_TRUE(one.is_open() && other.is_open());
    EXPECT_EQ(other.append({}, record_header()), "");
    EXPECT_EQ(one.append(record_line(sample_row()), record_header()), "");
    // This file was empty when it was opened but is not any more. Whether the header is due must
    // therefore be judged at each write; a decision kept from the opening would put a second
    // header in the middle.
    EXPECT_EQ(other.append(record_line(sample_row()), record_header()), "");
    EXPECT_EQ(contents(file),
              record_header() + record_line(sample_row()) + record_line(sample_row()));
}

TEST_F(SaveRecordTest, RefusesAFolderAndAMissingFolderAndCreatesNothing) {
    SendRecord record;
    record.add(sample_row());
    EXPECT_EQ(save_record(record, folder.string(), RecordFile::Mode::append), "it is a folder");
    // Only the presence of a reason is checked here, not its wording.
    EXPECT_NE(save_record(record, path("missing/record.csv"), RecordFile::Mode::append), "");
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
    // The constructor reports failure through is_open and does not throw, so callers have to ask
    // before they write.
    const RecordFile file(path("missing/record.csv"), RecordFile::Mode::append);
    EXPECT_FALSE(file.is_open());
}

}  // namespace

namespace {

// Adds nothing to the base; it only gives these tests a suite name of their own while they use the
// same temporary folder.
class SessionRecordTest : public SaveRecordTest {};

TEST_F(SessionRecordTest, AFileWithLinesIsAskedAboutAndTheStatusSaysWhereTheRecordWent) {
    SendRecord record;
    record.add(sample_row());
    const std::string file = path("session.csv");
    std::vector<std::string> questions;
    RecordChoice answer = RecordChoice::cancel;
    // Stands in for the dialog: it notes each question and gives the current value of answer. Both
    // variables are captured by reference, so the test can change the reply between saves.
    const AskAppendOrReplace ask = [&](const std::string& title, const std::string& question) {
        questions.push_back(title + "|" + question);
        return answer;
    };
    // A made-up language marks what is translated.
    const Translate marked = [](const char* source) { return "«" + std::string(source) + "»"; };

    // Carried through all the saves below: it remembers which rows each file has already received,
    // and the number of new rows in the question comes from it.
    SavedRows saved;
    // The file does not exist yet, so nothing is asked. The prepared answer is cancel, so a
    // question at this point would also stop the save.
    EXPECT_EQ(save_session_record(record, saved, file, ask, untranslated),
              "Record saved to " + file + ".");
    EXPECT_TRUE(questions.empty());
    const std::string once = record_header() + record_line(sample_row());
    EXPECT_EQ(contents(file), once);

    const auto question = [&](const std::string& on, const char* new_rows) {
        return "«Add to the file?»|«" + on +
               " already holds lines. Add this session's rows not saved there yet (" + new_rows +
               ") to its end, or replace the file with the whole record?»";
    };
    SendRecordRow later = sample_row();
    later.ip = "192.168.1.101";
    record.add(later);
    // Cancelling gives an empty status, neither a success nor an error, and leaves the file as it
    // was.
    EXPECT_EQ(save_session_record(record, saved, file, ask, marked), "");
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], question(file, "1"));
    EXPECT_EQ(contents(file), once);

    // Added to: only the row sent since the first save, then none.
    answer = RecordChoice::append;
    EXPECT_EQ(save_session_record(record, saved, file, ask, marked),
              "«Record saved to " + file + ".»");
    const std::string both = once + record_line(later);
    EXPECT_EQ(contents(file), both);
    // With no new rows the question still comes, with a count of 0, since replacing may be what is
    // wanted. Appending then leaves the file alone and still reports it as saved.
    EXPECT_EQ(save_session_record(record, saved, file, ask, marked),
              "«Record saved to " + file + ".»");
    ASSERT_EQ(questions.size(), 3u);
    EXPECT_EQ(questions[2], question(file, "0"));
    EXPECT_EQ(contents(file), both);
    // Replace writes the whole record over what another program added.
    std::ofstream(file, std::ios::binary | std::ios::app) << "written,elsewhere\r\n";
    answer = RecordChoice::replace;
    save_session_record(record, saved, file, ask, marked);
    EXPECT_EQ(contents(file), both);

    // Another file with lines of its own gets every row, and a file emptied meanwhile
    // every row after its header.
    const std::string other = path("other.csv");
    std::ofstream(other, std::ios::binary) << record_header();
    answer = RecordChoice::append;
    save_session_record(record, saved, other, ask, marked);
    // The count is kept for each file: both rows are already in the first file, yet both are new
    // to this one. It holds only a header, which counts as lines, so the question is asked and no
    // second header is written.
    EXPECT_EQ(questions.back(), question(other, "2"));
    EXPECT_EQ(contents(other), both);
    // The memory of saved rows says that this file has both, but it is empty now. The next save
    // must go by the file, or the rows would be missing from it.
    std::ofstream(file, std::ios::binary | std::ios::trunc).close();
    save_session_record(record, saved, file, ask, marked);
    EXPECT_EQ(contents(file), both);

    EXPECT_EQ(save_session_record(record, saved, folder.string(), ask, untranslated),
              "Record not saved to " + folder.string() + ": it is a folder");
}

}  // namespace
