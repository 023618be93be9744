// The window against NetworkManager on a private system bus (with_network_manager.py
// sets it up): the SSID list shows what the service reports, and a name picked from
// it is sent byte for byte.
#include <QComboBox>
#include <QTest>

#include "fake_driver.hpp"
#include "window_fixture.hpp"

class NetworkListTest : public QObject {
    Q_OBJECT

  private slots:
    void lists_the_networks_strongest_first_once_each();
    void picked_name_is_sent_as_it_stands();

  private:
    static QComboBox* ssid_box(const WindowFixture& window) {
        return qobject_cast<QComboBox*>(window.field("ssid"));
    }
    static bool wait_for_list(const WindowFixture& window) {
        return QTest::qWaitFor([&] { return ssid_box(window)->count() > 0; }, 10000);
    }
    FakeDriver driver;
};

void NetworkListTest::lists_the_networks_strongest_first_once_each() {
    WindowFixture window;
    QVERIFY(wait_for_list(window));
    QStringList names;
    for (int i = 0; i < ssid_box(window)->count(); ++i) {
        names << ssid_box(window)->itemText(i);
    }
    // Not listed: the hidden network, the name that is no UTF-8, the second "Office".
    QCOMPARE(names, (QStringList{"Shop", "Office", "Café \"Zur Post\""}));
    QCOMPARE(window.entry("ssid")->text(), QString());
}

void NetworkListTest::picked_name_is_sent_as_it_stands() {
    driver.reset();
    WindowFixture window;
    QVERIFY(wait_for_list(window));
    ssid_box(window)->setCurrentIndex(2);
    window.type("password", "hunter2secret");
    // The quotes inside the name make the window ask first.
    const ShownBox box = window.click_and_dismiss_box(QMessageBox::Yes);
    QCOMPARE(box.title, QString("Check the settings"));
    const auto calls = driver.calls();
    QCOMPARE(calls.size(), size_t{3});
    QCOMPARE(QByteArray::fromStdString(calls[1].bytes),
             QByteArray("WLAN SSID \"Caf\xC3\xA9 \"Zur Post\"\"\r\n"
                        "WLAN WPA \"hunter2secret\"\r\n"
                        "WLAN IP \"192.168.1.100\",\"255.255.255.0\",\"192.168.1.1\"\r\n")
                 .append('\0'));
}

QTEST_MAIN(NetworkListTest)
#include "network_list_test.moc"
