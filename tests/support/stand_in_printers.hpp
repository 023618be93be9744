// The test hook that lets files stand in for USB printer nodes, set while this lives:
// our Linux driver library and the command line take each file it names as a printer
// node. Nothing on Windows reads it.
#pragma once

#include <cstdlib>
#include <string>

class StandInPrinters {
  public:
    // One path, or several separated by ':'.
    explicit StandInPrinters(const std::string& paths) { set(paths.c_str()); }
    ~StandInPrinters() { set(nullptr); }
    StandInPrinters(const StandInPrinters&) = delete;
    StandInPrinters& operator=(const StandInPrinters&) = delete;

  private:
    static void set(const char* paths) {
        constexpr const char* name = "TAVROLINK_TEST_PRINTER_NODES";
#ifdef _WIN32
        _putenv_s(name, paths != nullptr ? paths : "");
#else
        if (paths != nullptr) {
            setenv(name, paths, 1);
        } else {
            unsetenv(name);
        }
#endif
    }
};
