// The SSID box on its own, fed by a reader that the test controls: what a new list
// does to the text being typed, and when the list is read.
#include <QAbstractItemView>
#include <QLineEdit>
#include <QTest>
#include <atomic>
#include <memory>
#include <mutex>

#include "network_name_box.hpp"

namespace {

// Hands out the list the test set last, and counts the reads.
struct ScriptedNetworks {
    std::mutex lock;
    std::vector<SeenNetwork> seen;
    std::atomic<int> reads{0};

    void set(std::vector<SeenNetwork> networks) {
        const std::lock_guard guard(lock);
        seen = std::move(networks);
    }
    NetworkNameBox::Reader reader() {
        return [this] {
            ++reads;
            const std::lock_guard guard(lock);
            return seen;
        };
    }
};

QStringList items_of(const QComboBox& box) {
    QStringList items;
    for (int i = 0; i < box.count(); ++i) {
        items << box.itemText(i);
    }
    return items;
}

void type_into(QLineEdit* entry, const QString& text) {
    for (const QChar character : text) {
        QTest::sendKeyEvent(QTest::Click, entry, Qt::Key_unknown, QString(character),
                            Qt::NoModifier);
    }
}

}  // namespace

class NetworkNameBoxTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        networks = std::make_unique<ScriptedNetworks>();
        networks->set({{"Office", 40}, {"Shop", 80}, {"", 90}});
    }

    // Read when told (the window tells it once its first frame is drawn): until the
    // first reading shows, the box counts as being read.
    void a_reading_fills_the_list_and_leaves_the_text_empty() {
        NetworkNameBox box(networks->reader(), nullptr);
        QTest::qWait(50);
        QCOMPARE(networks->reads.load(), 0);
        QVERIFY(box.is_refreshing());
        box.refresh();
        QVERIFY(QTest::qWaitFor([&] { return !box.is_refreshing(); }));
        QCOMPARE(items_of(box), (QStringList{"Shop", "Office"}));
        // A list must not pick a network for the operator.
        QCOMPARE(box.text(), QString());
        QCOMPARE(networks->reads.load(), 1);
    }

    // Re-sorted under the pointer, the list would let a click pick a neighbour: the new
    // names show once it has closed, however it closes.
    void opening_the_list_reads_it_again_and_shows_it_once_closed() {
        NetworkNameBox box(networks->reader(), nullptr);
        box.show();
        box.refresh();
        QVERIFY(QTest::qWaitFor([&] { return !box.is_refreshing(); }));
        networks->set({{"Kitchen", 30}, {"Office", 90}});
        box.showPopup();
        QVERIFY(QTest::qWaitFor([&] { return box.holds_a_reading(); }));
        QCOMPARE(networks->reads.load(), 2);
        QCOMPARE(items_of(box), (QStringList{"Shop", "Office"}));
        box.hidePopup();
        QCOMPARE(items_of(box), (QStringList{"Office", "Kitchen"}));
        QVERIFY(!box.is_refreshing());

        // Closed by Qt itself (the window losing the focus), without hidePopup.
        networks->set({{"Cellar", 10}});
        box.showPopup();
        QVERIFY(QTest::qWaitFor([&] { return box.holds_a_reading(); }));
        QCOMPARE(items_of(box), (QStringList{"Office", "Kitchen"}));
        box.view()->window()->close();
        QCOMPARE(items_of(box), QStringList{"Cellar"});
    }

    // Qt opens no popup for an empty list, and never says it closed: opening one holds
    // no reading back, or no list would ever show.
    void opening_an_empty_list_holds_no_reading() {
        networks->set({});
        NetworkNameBox box(networks->reader(), nullptr);
        box.show();
        box.refresh();
        QVERIFY(QTest::qWaitFor([&] { return !box.is_refreshing(); }));
        QCOMPARE(box.count(), 0);
        networks->set({{"Office", 40}});
        box.showPopup();
        QVERIFY(QTest::qWaitFor([&] { return !box.is_refreshing(); }));
        QCOMPARE(items_of(box), QStringList{"Office"});
        QVERIFY(!box.holds_a_reading());
    }

    void typed_text_survives_a_new_list() {
        NetworkNameBox box(networks->reader(), nullptr);
        box.show();
        box.refresh();
        QVERIFY(QTest::qWaitFor([&] { return !box.is_refreshing(); }));
        type_into(box.lineEdit(), "Caf");
        box.lineEdit()->setSelection(1, 2);
        networks->set({{"Cafe", 70}, {"Shop", 80}});
        box.refresh();
        QVERIFY(QTest::qWaitFor([&] { return !box.is_refreshing(); }));
        QCOMPARE(items_of(box), (QStringList{"Shop", "Cafe"}));
        QCOMPARE(box.text(), QString("Caf"));
        QCOMPARE(box.lineEdit()->selectedText(), QString("af"));
    }

    void typing_is_never_completed_nor_added_to_the_list() {
        NetworkNameBox box(networks->reader(), nullptr);
        box.show();
        box.refresh();
        QVERIFY(QTest::qWaitFor([&] { return !box.is_refreshing(); }));
        box.lineEdit()->setFocus();
        type_into(box.lineEdit(), "Off");
        QCOMPARE(box.text(), QString("Off"));
        QTest::keyClick(box.lineEdit(), Qt::Key_Return);
        QCOMPARE(box.text(), QString("Off"));
        QCOMPARE(items_of(box), (QStringList{"Shop", "Office"}));
    }

    void picking_a_name_fills_in_the_text() {
        NetworkNameBox box(networks->reader(), nullptr);
        box.refresh();
        QVERIFY(QTest::qWaitFor([&] { return !box.is_refreshing(); }));
        type_into(box.lineEdit(), "typed");
        box.setCurrentIndex(1);
        QCOMPARE(box.text(), QString("Office"));
    }

  private:
    std::unique_ptr<ScriptedNetworks> networks;
};

QTEST_MAIN(NetworkNameBoxTest)
#include "network_name_box_test.moc"
