// The window in the language of the environment it is started in: run once with
// LANG=zh_CN.UTF-8 and once with LANG=C (WINDOW_LANGUAGE says which to expect). The
// texts a person reads follow the language, with every text whole; the bytes sent
// and the lines on standard output do not change.
#include <QAccessible>
#include <QCheckBox>
#include <QRegularExpression>
#include <QTest>
#include <cstdlib>

#include "captured_output.hpp"
#include "fake_driver.hpp"
#include "window_fixture.hpp"

namespace {

bool chinese() {
    const char* language = std::getenv("WINDOW_LANGUAGE");
    return language != nullptr && QString(language) == "zh";
}

QString in_language(const char* english, const char* simplified_chinese) {
    return chinese() ? QString::fromUtf8(simplified_chinese) : QString(english);
}

QString accessible_name(QWidget* widget) {
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(widget);
    return interface != nullptr ? interface->text(QAccessible::Name) : QString();
}

}  // namespace

class WindowLanguageTest : public QObject {
    Q_OBJECT

  private slots:
    void labels_button_and_rows_follow_the_language();
    void screen_readers_get_the_same_names();
    void boxes_and_status_follow_the_language_but_not_what_is_sent();
};

void WindowLanguageTest::labels_button_and_rows_follow_the_language() {
    WindowFixture window;
    QCOMPARE(window.master->windowTitle(), in_language("Wi-Fi Setting Tool", "Wi-Fi 设置工具"));
    const std::pair<const char*, QString> labels[] = {
        {"ip", in_language("IP:", "IP 地址：")},
        {"netmask", in_language("Netmask:", "子网掩码：")},
        {"gateway", in_language("Gateway:", "网关：")},
        {"ssid", in_language("SSID:", "SSID：")},
        {"password", in_language("Password:", "密码：")},
        {"printer", in_language("Printer:", "打印机：")},
        {"speed", in_language("Speed:", "波特率：")},
    };
    for (const auto& [name, text] : labels) {
        QLabel* label = window.label(name);
        QCOMPARE(label->text(), text);
        // Whole: the grid gives each label at least what its text needs.
        QVERIFY2(label->width() >= label->sizeHint().width() || !label->isVisible(), name);
    }
    QCOMPARE(window.button()->text(), in_language("Set Wi-Fi", "设置 Wi-Fi"));
    QVERIFY(window.button()->width() >= window.button()->sizeHint().width());
    auto* show = window.master->findChild<QCheckBox*>("show_password_check");
    QCOMPARE(show->text(), in_language("Show", "显示"));
    QVERIFY(show->width() >= show->sizeHint().width());
    // Without a printer library that names printers, the row offers the library's own.
    QCOMPARE(window.printer_box()->itemText(0), QString("USB"));
    // The entries keep the values as they are.
    QCOMPARE(window.entry("ip")->text(), QString("192.168.1.100"));
}

void WindowLanguageTest::screen_readers_get_the_same_names() {
    WindowFixture window;
    const std::pair<const char*, QString> names[] = {
        {"ip", in_language("IP:", "IP 地址：")},
        {"password", in_language("Password:", "密码：")},
        {"ssid", in_language("SSID:", "SSID：")},
    };
    for (const auto& [name, text] : names) {
        QCOMPARE(accessible_name(window.field(name)), text);
    }
    // The text field inside the SSID's combo box is named too, not only the box.
    QCOMPARE(accessible_name(window.entry("ssid")), in_language("SSID:", "SSID："));
    QCOMPARE(accessible_name(window.button()), in_language("Set Wi-Fi", "设置 Wi-Fi"));
}

void WindowLanguageTest::boxes_and_status_follow_the_language_but_not_what_is_sent() {
    FakeDriver driver;
    driver.reset();
    WindowFixture window;
    const ShownBox incomplete = window.click_and_dismiss_box();
    QVERIFY(incomplete.shown);
    QCOMPARE(incomplete.title, in_language("!", "！"));
    QCOMPARE(incomplete.text, in_language("Please input all items!", "请填写所有项目！"));

    window.fill_complete_form();
    window.type("gateway", "10.0.0.1");
    CapturedOutput output;
    const ShownBox question = window.click_and_dismiss_box(QMessageBox::Yes);
    QVERIFY(question.shown);
    QCOMPARE(question.title, in_language("Check the settings", "检查设置"));
    QCOMPARE(
        question.text,
        in_language("Gateway: 10.0.0.1 is not in the printer's network 192.168.1.0/24.\n\n"
                    "Send anyway?",
                    "网关：10.0.0.1 不在打印机所在的网络 192.168.1.0/24 中。\n\n仍要发送吗？"));
    const QRegularExpression sent(
        chinese()
            ? QString::fromUtf8("^已于 \\d\\d:\\d\\d:\\d\\d 发送到打印机（192\\.168\\.1\\.100）。$")
            : QString(
                  "^Sent to the printer at \\d\\d:\\d\\d:\\d\\d \\(192\\.168\\.1\\.100\\)\\.$"));
    QVERIFY2(window.status().contains(sent), qPrintable(window.status()));

    // The printer and the console get the same bytes in every language.
    const std::string block =
        "WLAN SSID \"Office\"\r\nWLAN WPA \"hunter2secret\"\r\n"
        "WLAN IP \"192.168.1.100\",\"255.255.255.0\",\"10.0.0.1\"\r\n";
    QCOMPARE(driver.calls().at(1).bytes, block + '\0');
    QCOMPARE(output.out(),
             std::string("发送给打印机的消息： WLAN SSID \"Office\"\r\nWLAN WPA \"********\"\r\n"
                         "WLAN IP \"192.168.1.100\",\"255.255.255.0\",\"10.0.0.1\"\r\n\n"
                         "Printer husb:  7\nSend succeed\n"));
}

QTEST_MAIN(WindowLanguageTest)
#include "window_language_test.moc"
