// A settings window on the offscreen platform, and ways to drive it as an operator
// would: type into entries, click the button, read and dismiss the error box, wait
// for a send to end and read the status line.
#pragma once

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "printer_box.hpp"
#include "wifi_setting_tool.hpp"

struct ShownBox {
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int button_count = 0;
    QMessageBox::StandardButton default_button = QMessageBox::NoButton;
    // The buttons' texts, in the box's order.
    QStringList button_texts = {};
};

class WindowFixture {
  public:
    // Shown, with the printer list read: a click then never waits for it.
    WindowFixture() : master(std::make_unique<QWidget>()), tool(master.get()) {
        master->show();
        if (!QTest::qWaitFor([this] { return !printer_box()->is_refreshing(); }, 20000)) {
            qWarning("the printer list never came");
        }
    }

    QLineEdit* entry(const char* name) const {
        return master->findChild<QLineEdit*>(QString(name) + "_entry");
    }
    // What holds the field in the grid and takes the focus: the entry, or for the SSID
    // the combo box around it.
    QWidget* field(const char* name) const {
        if (QString(name) == "ssid") {
            return master->findChild<QWidget*>("ssid_box");
        }
        return entry(name);
    }
    QLabel* label(const char* name) const {
        return master->findChild<QLabel*>(QString(name) + "_label");
    }
    PrinterBox* printer_box() const { return master->findChild<PrinterBox*>("printer_box"); }
    QComboBox* speed_box() const { return master->findChild<QComboBox*>("speed_box"); }
    QPushButton* button() const { return master->findChild<QPushButton*>("set_button"); }
    QLabel* status_label() const { return master->findChild<QLabel*>("status_label"); }
    QString status() const { return status_label()->text(); }

    // Until the send cycle has ended and the window shows its outcome.
    bool wait_until_sent() const {
        return QTest::qWaitFor([this] { return !tool.is_sending() && button()->isEnabled(); },
                               20000);
    }

    void type(const char* name, const QString& text) const {
        entry(name)->clear();
        // Key events that carry their text, so that letters outside ASCII type too.
        for (const QChar character : text) {
            QTest::sendKeyEvent(QTest::Click, entry(name), Qt::Key_unknown, QString(character),
                                Qt::NoModifier);
        }
    }

    void fill_complete_form() const {
        type("ssid", "Office");
        type("password", "hunter2secret");
    }

    // Clicks the button; when a box comes up, notes what it shows and presses
    // `answer` (an error box's OK, a question's Yes or No), as the operator would. The
    // box runs its own event loop, where the poll finds it. Unless the box ended the
    // click, waits until the send has ended.
    ShownBox click_and_dismiss_box(QMessageBox::StandardButton answer = QMessageBox::Ok) const {
        return answering_box(answer, [this] {
            QTest::mouseClick(button(), Qt::LeftButton);
            if (!wait_until_sent()) {
                qWarning("the send cycle did not end");
            }
        });
    }

    // Closes the window as its close button would; answers a box as above.
    ShownBox close_and_answer(QMessageBox::StandardButton answer) const {
        return answering_box(answer, [this] { master->close(); });
    }

    // Runs `action`; a box that comes up meanwhile is noted and answered `answer`.
    template <typename Action>
    ShownBox answering_box(QMessageBox::StandardButton answer, Action action) const {
        ShownBox box;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&box, &poll, answer] {
            auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (shown == nullptr) {
                return;
            }
            poll.stop();
            box = {true,
                   shown->windowTitle(),
                   shown->text(),
                   shown->icon(),
                   static_cast<int>(shown->buttons().size()),
                   {},
                   {}};
            for (const QAbstractButton* each : shown->buttons()) {
                box.button_texts.append(each->text());
            }
            box.default_button = shown->defaultButton() != nullptr
                                     ? shown->standardButton(shown->defaultButton())
                                     : QMessageBox::NoButton;
            QAbstractButton* pressed = shown->button(answer);
            QTest::mouseClick(pressed != nullptr ? pressed : shown->defaultButton(),
                              Qt::LeftButton);
        });
        poll.start();
        action();
        return box;
    }

    std::unique_ptr<QWidget> master;
    WifiSettingTool tool;
};
