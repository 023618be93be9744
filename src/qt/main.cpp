// The settings tool on Linux: one window, closed to quit.
#include <QApplication>
#include <QWidget>

#include "wifi_setting_tool.hpp"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget master;
    WifiSettingTool tool(&master);
    master.show();
    return QApplication::exec();
}
