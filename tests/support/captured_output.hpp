// Catches what the code under test writes to std::cout and std::cerr, from any thread:
// a send cycle left behind after its time-out still writes its diagnostic lines while
// the test reads what came.
#pragma once

#include <iostream>
#include <mutex>
#include <streambuf>
#include <string>

// Keeps every character written to it, under a lock. It has no put area of its own,
// so every write reaches overflow or xsputn and no thread ever touches the text
// without the lock (a string stream's buffer is written in place, unlocked).
class LockedTextBuffer : public std::streambuf {
  public:
    std::string text() const {
        const std::lock_guard lock(mutex_);
        return text_;
    }

  protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            const std::lock_guard lock(mutex_);
            text_ += traits_type::to_char_type(c);
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char_type* s, std::streamsize count) override {
        const std::lock_guard lock(mutex_);
        text_.append(s, static_cast<std::size_t>(count));
        return count;
    }

  private:
    mutable std::mutex mutex_;
    std::string text_;
};

class CapturedOutput {
  public:
    CapturedOutput() : old_out_(std::cout.rdbuf(&out_)), old_err_(std::cerr.rdbuf(&err_)) {}
    ~CapturedOutput() {
        std::cout.rdbuf(old_out_);
        std::cerr.rdbuf(old_err_);
    }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    std::string out() const { return out_.text(); }
    std::string err() const { return err_.text(); }

  private:
    LockedTextBuffer out_;
    LockedTextBuffer err_;
    // Declared after out_ and err_, whose buffers the constructor's initialisers already use.
    std::streambuf* old_out_;
    std::streambuf* old_err_;
};
