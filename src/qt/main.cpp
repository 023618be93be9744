// The settings tool on Linux: with no arguments one window, closed to quit; with
// arguments the command line, which needs no display.
#include <QApplication>
#include <QWidget>

#include "run_command_line.hpp"
#include "standard_streams.hpp"
#include "thread_work.hpp"
#include "wifi_setting_tool.hpp"

int main(int argc, char* argv[]) {
    // Before Qt opens its display connection, which could take a closed descriptor.
    prepare_standard_streams();
    if (argc > 1) {
        return leave_program(run_command_line(std::vector<std::string>(argv + 1, argv + argc)));
    }
    QApplication application(argc, argv);
    QWidget master;
    WifiSettingTool tool(&master);
    master.show();
    // Before ~QApplication, which waits for every thread of Qt's pool: one may sit in
    // the driver library for good.
    return leave_program(QApplication::exec());
}
