// The settings tool on Linux: one window, closed to quit.
#include <QApplication>
#include <QWidget>

#include "standard_streams.hpp"
#include "wifi_setting_tool.hpp"

int main(int argc, char* argv[]) {
    // Before Qt opens its display connection, which could take a closed descriptor.
    prepare_standard_streams();
    QApplication application(argc, argv);
    QWidget master;
    WifiSettingTool tool(&master);
    master.show();
    return QApplication::exec();
}
