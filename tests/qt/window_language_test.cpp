// The window in the language of the environment it is started in: run with
// LANG=zh_CN.UTF-8 and with LANG=C (WINDOW_LANGUAGE says which to expect), each at 96
// and at 144 DPI (QT_SCALE_FACTOR). The texts a person reads follow the language, with
// every text whole; the bytes sent and the lines on standard output do not change.
#include <QAccessible>
#include <QCheckBox>
#include <QFile>
#include <QRegularExpression>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QXmlStreamReader>
#include <cstdlib>

#include "captured_output.hpp"
#include "fake_driver.hpp"
#include "status_line.hpp"
#include "window_fixture.hpp"

namespace {

bool chinese() {
    const char* language = std::getenv("WINDOW_LANGUAGE");
    return language != nullptr && QString(language) == "zh";
}

QString in_language(const char* english, const char* simplified_chinese) {
    return chinese() ? QString::fromUtf8(simplified_chinese) : QString(english);
}

struct CatalogueText {
    QString source;
    // In the language of the run: the source, or its Simplified Chinese.
    QString shown;
};

// Every text of the window's catalogue, so that a text added later is measured too.
std::vector<CatalogueText> catalogue_texts() {
    QFile file(WINDOW_CATALOGUE);
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read %s", WINDOW_CATALOGUE);
    }
    std::vector<CatalogueText> texts;
    QXmlStreamReader xml(&file);
    QString source;
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (xml.isStartElement() && xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("translation")) {
            const QString translation = xml.readElementText();
            texts.push_back({source, chinese() ? translation : source});
        }
    }
    return texts;
}

// `text` with each of %1 ... %9 replaced by `value`.
QString filled(QString text, const QString& value) {
    return text.replace(QRegularExpression("%[1-9]"), value);
}

// The longest words our driver gives for a failure (a refused USB printer), which a
// status line shows after "Not sent:".
const QString longest_reason =
    "cannot open /dev/usb/lp15 for writing: Permission denied (the program's USB access rule "
    "gives it to whoever is logged in at this computer; where it is not installed, run sudo "
    "usermod -aG lp \"$USER\" and log in again)";

// A label shows its whole text: inside the window, as high as its wrapped lines need
// and as wide as its longest word.
bool shows_whole(const QLabel* label, const QWidget* window) {
    return window->rect().contains(label->geometry()) &&
           label->height() >= label->heightForWidth(label->width()) &&
           label->width() >= label->minimumSizeHint().width();
}

// A combo box shows its chosen entry whole: inside the window, as wide as its entries
// need, and the chosen one's text fits the field it is drawn in.
bool shows_whole(const QComboBox* box, const QWidget* window) {
    QStyleOptionComboBox option;
    option.initFrom(box);
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                     QStyle::SC_ComboBoxEditField, box);
    return window->rect().contains(box->geometry()) && box->width() >= box->sizeHint().width() &&
           field.width() >= box->fontMetrics().horizontalAdvance(box->currentText());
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
    void every_status_text_shows_whole();
    void the_printer_row_shows_the_longest_names_whole();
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
    // Qt's own texts follow the language too (qtbase's translations).
    QCOMPARE(incomplete.button_texts, QStringList{in_language("OK", "确定")});

    window.fill_complete_form();
    window.type("gateway", "10.0.0.1");
    CapturedOutput output;
    const ShownBox question = window.click_and_dismiss_box(QMessageBox::Yes);
    QVERIFY(question.shown);
    QCOMPARE(question.title, in_language("Check the settings", "检查设置"));
    QStringList answers = question.button_texts;
    answers.sort();
    QStringList expected_answers{in_language("&Yes", "是(&Y)"), in_language("&No", "否(&N)")};
    expected_answers.sort();
    QCOMPARE(answers, expected_answers);
    QCOMPARE(
        question.text,
        in_language("Gateway: '10.0.0.1' is not in the printer's network 192.168.1.0/24.\n\n"
                    "Send anyway?",
                    "网关：“10.0.0.1”不在打印机所在的网络 192.168.1.0/24 中。\n\n仍要发送吗？"));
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

// Every text of the catalogue, with its values at their longest, as the status line
// would show it: the window makes room for each, however long, and keeps room for a
// few lines from the start.
void WindowLanguageTest::every_status_text_shows_whole() {
    WindowFixture window;
    auto* status = window.master->findChild<StatusLine*>("status_label");
    // Room kept from the start for a line as long as the printer watch's longest.
    const QString watch_line = in_language(
        "192.168.1.100 did not answer within 120 s: check the network name and passphrase; "
        "some printers join only after they are switched off and on.",
        "192.168.1.100 在 120 秒内没有应答：请检查网络名称和密码；有些打印机要关机再开机后"
        "才会加入网络。");
    QVERIFY(status->height() >=
            status->fontMetrics()
                .boundingRect(status->contentsRect(), Qt::TextWordWrap, watch_line)
                .height());
    const QSize opening = window.master->size();
    int measured = 0;
    for (const CatalogueText& text : catalogue_texts()) {
        const QString shown = filled(text.shown, longest_reason);
        status->show_text(shown);
        QTRY_VERIFY2(shows_whole(status, window.master.get()), qPrintable(shown));
        ++measured;
    }
    QVERIFY(measured > 40);
    // A text that needs less room again leaves the window as it is: it never shrinks
    // under the operator's hands, and never below its opening size.
    QVERIFY(window.master->width() >= opening.width());
    QVERIFY(window.master->height() >= opening.height());
}

// The printer row's names, from the catalogue, at their longest: two printers of one
// model differ only at the end, so the end must show.
void WindowLanguageTest::the_printer_row_shows_the_longest_names_whole() {
    WindowFixture window;
    PrinterBox* box = window.printer_box();
    int measured = 0;
    for (const CatalogueText& text : catalogue_texts()) {
        if (!text.source.startsWith("USB") && !text.source.startsWith("Serial")) {
            continue;
        }
        QString name = text.shown;
        name.replace("%1", "Acme Receipt 80 Plus II").replace("%2", "port 1-10.4.2");
        if (!text.source.contains("%2")) {
            name = text.shown;
            name.replace("%1", text.source.startsWith("Serial") ? "ttyUSB10" : "port 1-10.4.2");
        }
        box->addItem(name);
        box->setCurrentIndex(box->count() - 1);
        QTRY_VERIFY2(shows_whole(box, window.master.get()), qPrintable(name));
        ++measured;
    }
    QVERIFY(measured >= 5);
}

QTEST_MAIN(WindowLanguageTest)
#include "window_language_test.moc"
