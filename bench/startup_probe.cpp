// The program's own start, up to a shown window, and then an exit: what the start-up
// benchmark times as a whole process.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "wifi_setting_tool.hpp"

int main(int argc, char* argv[]) {
    // Outside a network namespace of its own the window must look at no address.
    qputenv("WIFI_SETTING_TOOL_TEST_WATCH", "off");
    QApplication application(argc, argv);
    QWidget master;
    WifiSettingTool tool(&master);
    master.show();
    // Runs once the event loop has handled the show.
    QTimer::singleShot(0, &application, &QApplication::quit);
    return QApplication::exec();
}
