// The settings tool's window on Linux, closed to quit: the module the program people
// start (src/cli/launcher_linux.cpp) loads and runs when given no arguments.
#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "command_line_options.hpp"
#include "printing/standard_streams.hpp"
#include "printing/thread_work.hpp"
#include "program_icon.hpp"
#include "program_module.hpp"
#include "run_command_line.hpp"
#include "wifi_setting_tool.hpp"

namespace {

// What Qt says while it opens the display, held back: when no display can be opened
// Qt ends the program with a fatal message, and the person at the terminal gets one
// line of ours instead of Qt's account and an abort.
struct HeldMessage {
    QtMsgType type;
    QString text;
};
std::vector<HeldMessage> held_messages;

void hold_start_message(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg) {
        std::cerr << program_name
                  << ": the window needs a display, and none could be opened (DISPLAY or "
                     "WAYLAND_DISPLAY names it); the command line needs none: "
                  << program_name << " --help" << std::endl;
        std::_Exit(exit_usage);
    }
    held_messages.push_back({type, text});
}

}  // namespace

int wifi_setting_tool_main(int argc, char* argv[]) {
    // Before Qt opens its display connection, which could take a closed descriptor.
    prepare_standard_streams();
    const QtMessageHandler qt_handler = qInstallMessageHandler(hold_start_message);
    QApplication application(argc, argv);
    qInstallMessageHandler(qt_handler);
    // The desktop finds the window's name and icon through its entry (on Wayland by this
    // name alone).
    QGuiApplication::setDesktopFileName(desktop_entry_name);
    for (const HeldMessage& message : held_messages) {
        qt_handler(message.type, QMessageLogContext(), message.text);
    }
    held_messages.clear();
    QWidget master;
    WifiSettingTool tool(&master);
    master.show();
    // Before ~QApplication, which waits for every thread of Qt's pool: one may sit in
    // the driver library for good.
    return leave_program(QApplication::exec());
}
