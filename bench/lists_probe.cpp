// When the window's first frame and its printer list come, from main(): the lists are
// read only after the first frame, and must still come as soon as when they were read
// from the start. Prints both times in milliseconds and exits.
//
// usage: xvfb-run -a dbus-run-session -- lists_probe   (beside the recording library)
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "printer_box.hpp"
#include "wifi_setting_tool.hpp"

namespace {

QElapsedTimer since_main;

class FirstPaint : public QObject {
  public:
    double milliseconds = -1;

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && milliseconds < 0) {
            milliseconds = static_cast<double>(since_main.nsecsElapsed()) / 1e6;
        }
        return false;
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    since_main.start();
    // Outside a network namespace of its own the window must look at no address.
    qputenv("WIFI_SETTING_TOOL_TEST_WATCH", "off");
    QApplication application(argc, argv);
    QWidget master;
    FirstPaint first_paint;
    master.installEventFilter(&first_paint);
    WifiSettingTool tool(&master);
    master.show();
    auto* printers = master.findChild<PrinterBox*>("printer_box");
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!printers->is_refreshing()) {
            std::printf("first frame %.1f ms, printer list %.1f ms\n", first_paint.milliseconds,
                        static_cast<double>(since_main.nsecsElapsed()) / 1e6);
            QApplication::quit();
        }
    });
    poll.start(1);
    return QApplication::exec();
}
