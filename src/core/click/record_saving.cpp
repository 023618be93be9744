#include "click/record_saving.hpp"

#include <filesystem>
#include <system_error>

bool holds_lines(const std::string& path) {
    std::error_code error;
    const std::filesystem::path file(std::u8string(path.begin(), path.end()));
    return std::filesystem::is_regular_file(file, error) &&
           std::filesystem::file_size(file, error) > 0 && !error;
}

std::string save_session_record(const SendRecord& record, const std::string& path,
                                const AskAppendOrReplace& ask, const Translate& translate) {
    RecordFile::Mode mode = RecordFile::Mode::append;
    if (holds_lines(path)) {
        switch (ask(translate(record_texts::exists_title),
                    shown({record_texts::exists_question, {path}}, translate))) {
            case RecordChoice::append:
                break;
            case RecordChoice::replace:
                mode = RecordFile::Mode::replace;
                break;
            case RecordChoice::cancel:
                return {};
        }
    }
    const std::string error = save_record(record, path, mode);
    if (!error.empty()) {
        return shown({record_texts::not_saved, {path, error}}, translate);
    }
    return shown({record_texts::saved, {path}}, translate);
}
