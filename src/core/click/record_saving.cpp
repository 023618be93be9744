/*
 * Decides between adding and replacing, saves through save_record and words the outcome for the
 * status line. SavedRows carries the row count of each file from one save to the next, so a
 * session has to pass the same object each time. Its keys are the paths as text, so two spellings
 * of one file count separately.
 */
#include "click/record_saving.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

bool holds_lines(const std::string& path) {
    std::error_code error;
    const std::filesystem::path file(std::u8string(path.begin(), path.end()));
    // file_size reports failure as a huge number, which passes the test for more than 0, so the
    // error is looked at last.
    return std::filesystem::is_regular_file(file, error) &&
           std::filesystem::file_size(file, error) > 0 && !error;
}

std::size_t SavedRows::at(const std::string& path) const {
    const auto found = rows_.find(path);
    return found == rows_.end() ? 0 : found->second;
}

std::string save_session_record(const SendRecord& record, SavedRows& saved, const std::string& path,
                                const AskAppendOrReplace& ask, const Translate& translate) {
    RecordFile::Mode mode = RecordFile::Mode::append;
    const bool has_lines = holds_lines(path);
    // A file emptied or replaced meanwhile has none of them.
    std::size_t first = has_lines ? std::min(saved.at(path), record.rows().size()) : 0;
    if (has_lines) {
        // With five rows and three saved there, first is 3 and the question says 2.
        const std::string new_rows = std::to_string(record.rows().size() - first);
        switch (ask(translate(record_texts::exists_title),
                    shown({record_texts::exists_question, {path, new_rows}}, translate))) {
            case RecordChoice::append:
                break;
            case RecordChoice::replace:
                mode = RecordFile::Mode::replace;
                first = 0;
                break;
            case RecordChoice::cancel:
                return {};
        }
    }
    const std::string error = save_record(record, path, mode, first);
    if (!error.empty()) {
        return shown({record_texts::not_saved, {path, error}}, translate);
    }
    // Reached only after a save that worked, so a failed one leaves the same rows to be offered
    // again.
    saved.set(path, record.rows().size());
    return shown({record_texts::saved, {path}}, translate);
}
