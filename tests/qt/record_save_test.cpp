// The window's "Save record…" on the offscreen platform: hidden until the first send,
// after the button in the Tab order and named for screen readers, and its save through
// Qt's own dialog and the question about a file that holds lines, driven as an
// operator would.
#include <QAccessible>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

#include "captured_output.hpp"
#include "click/send_record.hpp"
#include "fake_driver.hpp"
#include "window_fixture.hpp"

namespace {

QPushButton* save_button(const WindowFixture& window) {
    return window.master->findChild<QPushButton*>("save_record_button");
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Runs `action`; each modal widget that comes up meanwhile is handed to `answer` in
// turn, which returns once it has dismissed it.
template <typename Action>
void answering_each(std::vector<std::function<void(QWidget*)>> answers, Action action) {
    QTimer poll;
    poll.setInterval(5);
    QWidget* last = nullptr;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* shown = QApplication::activeModalWidget();
        if (shown == nullptr || shown == last || answers.empty()) {
            return;
        }
        last = shown;
        auto answer = answers.front();
        answers.erase(answers.begin());
        answer(shown);
    });
    poll.start();
    action();
    if (!answers.empty()) {
        qWarning("a dialog that was expected never came");
    }
}

// Types `path` into the save dialog's name field and presses its Save button.
std::function<void(QWidget*)> save_as(const QString& path, QString* title = nullptr) {
    return [path, title](QWidget* shown) {
        auto* dialog = qobject_cast<QFileDialog*>(shown);
        if (dialog == nullptr) {
            qWarning("not the save dialog: %s", qPrintable(shown->objectName()));
            return;
        }
        if (title != nullptr) {
            *title = dialog->windowTitle();
        }
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        // Set whole: typed, its completer's popup would take the click on Save.
        name->setText(path);
        auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
        QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
    };
}

// Presses the question's button named `button`, noting its text and its buttons.
std::function<void(QWidget*)> answer_question(const char* button, ShownBox* noted) {
    return [button, noted](QWidget* shown) {
        auto* box = qobject_cast<QMessageBox*>(shown);
        if (box == nullptr) {
            qWarning("not the question: %s", qPrintable(shown->objectName()));
            return;
        }
        *noted = {true, box->windowTitle(), box->text(), box->icon(),
                  static_cast<int>(box->buttons().size())};
        noted->default_button = QMessageBox::NoButton;
        if (box->defaultButton() != nullptr) {
            noted->title += "|default=" + box->defaultButton()->text();
        }
        QTest::mouseClick(box->findChild<QPushButton*>(button), Qt::LeftButton);
    };
}

}  // namespace

class RecordSaveTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { driver.reset(); }
    void hidden_until_a_send_then_after_the_button();
    void saves_through_the_dialog_and_asks_before_adding_or_replacing();

  private:
    FakeDriver driver;
};

void RecordSaveTest::hidden_until_a_send_then_after_the_button() {
    WindowFixture window;
    QPushButton* save = save_button(window);
    QVERIFY(save != nullptr);
    QVERIFY(!save->isVisible());
    window.fill_complete_form();
    CapturedOutput output;
    window.click_and_dismiss_box();
    QVERIFY(save->isVisible());
    QCOMPARE(save->text(), QString("Save record…"));
    QAccessibleInterface* named = QAccessible::queryAccessibleInterface(save);
    QVERIFY(named != nullptr);
    QCOMPARE(named->text(QAccessible::Name), QString("Save record…"));
    QCOMPARE(named->role(), QAccessible::Button);

    QApplication::setActiveWindow(window.master.get());
    QVERIFY(QTest::qWaitForWindowActive(window.master.get()));
    window.button()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), save);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window.entry("ip"));
}

void RecordSaveTest::saves_through_the_dialog_and_asks_before_adding_or_replacing() {
    QTemporaryDir folder;
    const QString path = folder.filePath("row.csv");
    WindowFixture window;
    window.type("ssid", "Shop, \"east\" 王伟");
    window.type("password", "hunter2secret");
    CapturedOutput output;
    // The quote in the SSID is asked about.
    QVERIFY(window.click_and_dismiss_box(QMessageBox::Yes).shown);
    QVERIFY(window.status().startsWith("Sent to the printer at "));

    QString title;
    answering_each({save_as(path, &title)},
                   [&] { QTest::mouseClick(save_button(window), Qt::LeftButton); });
    QCOMPARE(title, QString("Save record"));
    QCOMPARE(window.status(), "Record saved to " + path + ".");
    const QByteArray once = contents(path);
    QVERIFY2(once.startsWith(QByteArray::fromStdString(record_header())), once.constData());
    // The header and one row; the watch is off in these tests.
    QCOMPARE(once.count("\r\n"), 2);
    QVERIFY2(once.contains(",192.168.1.100,255.255.255.0,192.168.1.1,\"Shop, \"\"east\"\" 王伟\","
                           "sent,,not watched: the window does not look\r\n"),
             once.constData());
    QVERIFY(!once.contains("hunter2secret"));

    // A second send, then the same file again: asked each time. Cancel leaves the file
    // and the status line as they were; Add to the end adds only the new row, without
    // a second header; Replace writes the whole record over what else the file gained.
    QVERIFY(window.click_and_dismiss_box(QMessageBox::Yes).shown);
    const QString sent_again = window.status();
    QVERIFY(sent_again.startsWith("Sent to the printer at "));
    const auto ask = [&](const char* button) {
        ShownBox question;
        answering_each({save_as(path), answer_question(button, &question)},
                       [&] { QTest::mouseClick(save_button(window), Qt::LeftButton); });
        QVERIFY(question.shown);
        QCOMPARE(question.title, QString("Add to the file?|default=Add to the end"));
        QCOMPARE(question.text, path +
                                    " already holds lines. Add this session's rows not saved "
                                    "there yet (1) to its end, or replace the file with the "
                                    "whole record?");
        QCOMPARE(question.button_count, 3);
    };
    ask("cancel_button");
    QCOMPARE(contents(path), once);
    QCOMPARE(window.status(), sent_again);

    ask("append_button");
    const QByteArray appended = contents(path);
    QCOMPARE(window.status(), "Record saved to " + path + ".");
    QVERIFY2(appended.startsWith(once), appended.constData());
    QCOMPARE(appended.count("\r\n"), 3);
    QCOMPARE(appended.count(QByteArray::fromStdString(record_header())), 1);

    const QByteArray foreign = "written,by,another,program\r\n";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        file.write(foreign);
    }
    // The status line's words are put back, for the save's own to be seen.
    window.status_label()->setText(sent_again);
    {
        ShownBox question;
        answering_each({save_as(path), answer_question("replace_button", &question)},
                       [&] { QTest::mouseClick(save_button(window), Qt::LeftButton); });
        QVERIFY(question.shown);
        QVERIFY2(question.text.contains("(0)"), qPrintable(question.text));
    }
    QCOMPARE(contents(path), appended);
    QCOMPARE(window.status(), "Record saved to " + path + ".");
    // A folder cannot take it: the status line says why.
    answering_each({save_as(folder.filePath("missing") + "/row.csv")},
                   [&] { QTest::mouseClick(save_button(window), Qt::LeftButton); });
    QVERIFY2(window.status().startsWith("Record not saved to " + folder.filePath("missing")),
             qPrintable(window.status()));
}

QTEST_MAIN(RecordSaveTest)
#include "record_save_test.moc"
