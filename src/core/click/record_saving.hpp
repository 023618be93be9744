// A window's "Save record…": the texts of the control, its save dialog and its
// question, and what happens once the operator has chosen a file: the question whether
// to add to a file that already holds lines or to replace it, the save, and the
// status line's words saying where the record went. The window shows the dialog and
// the question with its own toolkit.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>

#include "click/send_record.hpp"
#include "form/message.hpp"

namespace record_texts {

inline constexpr const char* save_button = TRANSLATABLE("WifiSettingTool", "Save record…");
inline constexpr const char* dialog_title = TRANSLATABLE("WifiSettingTool", "Save record");
// The save dialog's filter, followed by " (*.csv)".
inline constexpr const char* csv_files = TRANSLATABLE("WifiSettingTool", "CSV files");
// The name the dialog offers first.
inline constexpr const char* file_name = "wifi-record.csv";
inline constexpr const char* exists_title = TRANSLATABLE("WifiSettingTool", "Add to the file?");
// %2: how many of the session's rows were not saved to that file yet.
inline constexpr const char* exists_question =
    TRANSLATABLE("WifiSettingTool",
                 "%1 already holds lines. Add this session's rows not saved there yet (%2) to "
                 "its end, or replace the file with the whole record?");
inline constexpr const char* append_button = TRANSLATABLE("WifiSettingTool", "Add to the end");
inline constexpr const char* replace_button = TRANSLATABLE("WifiSettingTool", "Replace");
inline constexpr const char* cancel_button = TRANSLATABLE("WifiSettingTool", "Cancel");
inline constexpr const char* saved = TRANSLATABLE("WifiSettingTool", "Record saved to %1.");
inline constexpr const char* not_saved =
    TRANSLATABLE("WifiSettingTool", "Record not saved to %1: %2");

}  // namespace record_texts

enum class RecordChoice { append, replace, cancel };

// Asks the question about a file that holds lines, titled and worded as given; the
// window's question box with the three buttons above, "Add to the end" the default.
using AskAppendOrReplace =
    std::function<RecordChoice(const std::string& title, const std::string& question)>;

// True when the file at `path` exists and holds something.
bool holds_lines(const std::string& path);

// How many of the session's rows went to each file this session, so that adding to a
// file again writes only the rows sent since.
class SavedRows {
  public:
    std::size_t at(const std::string& path) const;
    void set(const std::string& path, std::size_t rows) { rows_[path] = rows; }

  private:
    std::map<std::string, std::size_t> rows_;
};

// Saves the session's rows to `path`, which the operator chose in the save dialog,
// asking first when the file holds lines; adding to it writes the rows not saved there
// yet this session. The status line's words, or empty when the operator cancelled.
std::string save_session_record(const SendRecord& record, SavedRows& saved, const std::string& path,
                                const AskAppendOrReplace& ask, const Translate& translate);
