// Catches what the code under test writes to std::cout and std::cerr.
#pragma once

#include <iostream>
#include <sstream>
#include <string>

class CapturedOutput {
  public:
    CapturedOutput()
        : old_out_(std::cout.rdbuf(out_.rdbuf())), old_err_(std::cerr.rdbuf(err_.rdbuf())) {}
    // Puts the old buffers back before out_ and err_ are destroyed, or the streams would keep
    // dangling pointers. Nested captures must therefore end in reverse order.
    ~CapturedOutput() {
        std::cout.rdbuf(old_out_);
        std::cerr.rdbuf(old_err_);
    }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    std::string out() const { return out_.str(); }
    std::string err() const { return err_.str(); }

  private:
    std::ostringstream out_;
    std::ostringstream err_;
    // Declared after out_ and err_, whose buffers the constructor's initialisers already use.
    std::streambuf* old_out_;
    std::streambuf* old_err_;
};
