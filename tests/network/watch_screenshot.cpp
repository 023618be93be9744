// A documentation aid, not a test: draws the README's pictures of the watch in the
// status line. Inside the test network (test_network.py, this computer at
// 192.168.1.10/24), the real window in the environment's language (LANG) sends to the
// recording library, watches 192.168.1.100 for a few seconds, sees it join and answer,
// and is saved as a PNG. scripts/watch-screenshots runs it for English and Chinese.
//
//     test_network.py -- watch_screenshot OUTPUT.png
#include <QApplication>
#include <QImage>
#include <QTest>
#include <cstdio>

#include "fake_driver.hpp"
#include "test_network.hpp"
#include "window_fixture.hpp"

namespace {

constexpr const char* printer_address = "192.168.1.100";
// How long the window waits before the printer joins: the count in the line.
constexpr int join_after_ms = 4000;
constexpr int patience_ms = 60000;

int fail(const char* why) {
    std::fprintf(stderr, "watch_screenshot: %s\n", why);
    return 1;
}

// The window's colours are few: a palette of 256 keeps every one of them and makes the
// file a fraction of the full-colour one's size.
bool save_small(const QImage& image, const QString& path) {
    const QImage indexed =
        image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    return indexed.save(path, "PNG", 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    if (argc != 2) {
        return fail("usage: test_network.py -- watch_screenshot OUTPUT.png");
    }
    // Outside the test network the window would look at the machine's own network.
    if (!test_network::available()) {
        return fail("runs only inside tests/network/test_network.py");
    }
    FakeDriver driver;
    driver.reset();

    WindowFixture window;
    window.fill_complete_form();
    QTest::mouseClick(window.button(), Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return window.tool.is_watching(); }, patience_ms)) {
        return fail("the window did not start watching");
    }
    QTest::qWait(join_after_ms);
    test_network::join(printer_address);
    if (!QTest::qWaitFor([&] { return !window.tool.is_watching(); }, patience_ms) ||
        test_network::connections(printer_address) < 1) {
        return fail("the printer was not seen joining");
    }
    // The focus where an operator's click leaves it, and the line's last change laid
    // out, before the picture is taken.
    window.button()->setFocus();
    QApplication::processEvents();
    if (!save_small(window.master->grab().toImage(), QString::fromLocal8Bit(argv[1]))) {
        return fail("cannot write the picture");
    }
    test_network::leave(printer_address);
    return 0;
}
