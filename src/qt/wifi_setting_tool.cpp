#include "wifi_setting_tool.hpp"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>
#include <mutex>
#include <thread>

#include "accessibility_hooks.hpp"
#include "after_first_frame.hpp"
#include "chosen_entry_accessible.hpp"
#include "close_during_send.hpp"
#include "device_watch.hpp"
#include "form/form_texts.hpp"
#include "network_manager_networks.hpp"
#include "network_name_box.hpp"
#include "password_mask_style.hpp"
#include "printer_box.hpp"
#include "printing/standard_streams.hpp"
#include "printing/thread_work.hpp"
#include "program_icon.hpp"
#include "record_save.hpp"
#include "status_line.hpp"
#include "translation.hpp"

namespace {

// Every widget keeps 5 px on each side, so neighbours stand 10 px apart and the
// outermost ones 5 px from the window's edge.
constexpr int padding = 5;

std::string text_of(const QLineEdit* entry) {
    return entry->text().toStdString();
}

}  // namespace

// A look's thread outlives the window when the window closes during it: it hands its
// result here, and the window, while it lives, takes it on the UI thread.
struct WifiSettingTool::LookMailbox {
    std::mutex mutex;
    QObject* receiver = nullptr;
};

WifiSettingTool::WifiSettingTool(QWidget* master)
    : master(master), look_mailbox(std::make_shared<LookMailbox>()) {
    look_mailbox->receiver = master;
    install_accessibility_hooks();
    expose_as_window(master);
    install_window_translation();
    master->setWindowTitle(translated(form_texts::window_title));
    master->setWindowIcon(program_icon());
    auto* grid = new QGridLayout(master);
    grid->setContentsMargins(padding, padding, padding, padding);
    grid->setSpacing(2 * padding);

    ip_entry = add_row(0, form_texts::ip_label, ip_label);
    ip_entry->setText(form_texts::initial_ip);
    netmask_entry = add_row(1, form_texts::netmask_label, netmask_label);
    netmask_entry->setText(form_texts::initial_netmask);
    gateway_entry = add_row(2, form_texts::gateway_label, gateway_label);
    gateway_entry->setText(form_texts::initial_gateway);
    // The networks in range to pick from; the text stays what is typed.
    ssid_box = new NetworkNameBox(read_network_manager_networks, master);
    add_row(3, form_texts::ssid_label, ssid_label, ssid_box);
    ssid_entry = ssid_box->lineEdit();
    ssid_box->setObjectName("ssid_box");
    ssid_entry->setObjectName("ssid_entry");
    // The box takes its name from the label; the text field inside it would have none.
    ssid_entry->setAccessibleName(ssid_label->text());
    password_entry = add_row(4, form_texts::password_label, password_label);
    password_entry->setEchoMode(QLineEdit::Password);
    PasswordMaskStyle::apply_to(password_entry);
    // Beside the passphrase, before the button in the Tab order; unchecked at every start.
    show_password_check = new QCheckBox(translated(form_texts::show_password), master);
    show_password_check->setObjectName("show_password_check");
    grid->addWidget(show_password_check, 4, 2);
    QObject::connect(show_password_check, &QCheckBox::toggled, master, [this](bool shown) {
        password_entry->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    });

    // Which printer a click writes to, and a serial port's speed (shown for one only).
    printer_box = new PrinterBox(list_printers, translate_window_text, master);
    add_row(5, form_texts::printer_label, printer_label, printer_box);
    printer_box->setObjectName("printer_box");
    expose_chosen_entry(printer_box);
    speed_box = new QComboBox(master);
    for (const std::int32_t speed : serial_speeds) {
        speed_box->addItem(QString::number(speed), speed);
    }
    speed_box->setCurrentIndex(speed_box->findData(default_serial_speed));
    add_row(6, form_texts::speed_label, speed_label, speed_box);
    speed_box->setObjectName("speed_box");
    show_speed_row(false);
    QObject::connect(printer_box, &QComboBox::currentIndexChanged, master, [this] {
        const auto printer = printer_box->choice();
        show_speed_row(printer && printer->kind == PrinterChoice::Kind::serial);
    });
    printer_box->on_listed([this] { flow.printers_listed(); });
    // The watch first, so that a printer plugged in during the first reading is read
    // again.
    after_first_frame(master, [this] {
        new DeviceWatch(this->master, [this] { printer_box->refresh(); });
        ssid_box->refresh();
        printer_box->refresh();
    });

    set_button = new QPushButton(translated(form_texts::set_button), master);
    set_button->setObjectName("set_button");
    // Return must not press the button, wherever the focus is.
    set_button->setAutoDefault(false);
    set_button->setDefault(false);
    grid->addWidget(set_button, 7, 0, 1, 2, Qt::AlignHCenter);
    QObject::connect(set_button, &QPushButton::clicked, master, [this] { flow.click(); });

    // Says how the last click ended until the next one; empty before the first.
    status_label = new StatusLine(master);
    status_label->setObjectName("status_label");
    grid->addWidget(status_label, 8, 0, 1, 3);
    // After the button in the Tab order; shown once there is a send to record.
    record_save = new RecordSave(
        master, [this]() -> const SendRecord& { return flow.record(); },
        [this](const QString& text) { status_label->show_text(text); });
    grid->addWidget(record_save, 9, 0, 1, 2, Qt::AlignHCenter);

    QObject::connect(&send_watcher, &QFutureWatcher<SendOutcome>::finished, master, [this] {
        flow.send_finished(send_watcher.result());
        record_save->record_changed();
    });
    tick_timer.setSingleShot(true);
    tick_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick_timer, &QTimer::timeout, master, [this] { flow.tick(); });
    new CloseDuringSend(master, [this] { return flow.may_close(); });

    // The printer's address is looked at once it has settled, the initial one too.
    for (QLineEdit* entry : {ip_entry, netmask_entry}) {
        QObject::connect(entry, &QLineEdit::textChanged, master,
                         [this] { flow.address_changed(); });
    }
    watch_timer.setSingleShot(true);
    QObject::connect(&watch_timer, &QTimer::timeout, master, [this] { flow.watch_tick(); });
    flow.address_changed();
}

WifiSettingTool::~WifiSettingTool() {
    const std::lock_guard lock(look_mailbox->mutex);
    look_mailbox->receiver = nullptr;
}

QLineEdit* WifiSettingTool::add_row(int row, const char* label_text, QLabel*& label) {
    auto* entry = new QLineEdit(master);
    add_row(row, label_text, label, entry);
    return entry;
}

void WifiSettingTool::add_row(int row, const char* label_text, QLabel*& label, QWidget* field) {
    auto* grid = static_cast<QGridLayout*>(master->layout());
    label = new QLabel(translated(label_text), master);
    // The buddy lets screen readers name each entry after its label.
    label->setBuddy(field);
    const QString name = QString(label_text).chopped(1).toLower();
    label->setObjectName(name + "_label");
    field->setObjectName(name + "_entry");
    grid->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(field, row, 1);
}

std::string WifiSettingTool::translate(const char* source) const {
    return translate_window_text(source);
}

WifiSettings WifiSettingTool::values() const {
    return {text_of(ip_entry), text_of(netmask_entry), text_of(gateway_entry), text_of(ssid_entry),
            text_of(password_entry)};
}

std::optional<PrinterEntry> WifiSettingTool::chosen_printer() const {
    std::optional<PrinterEntry> printer = printer_box->chosen_entry();
    if (printer && printer->choice.kind == PrinterChoice::Kind::serial) {
        printer->choice.baudrate = speed_box->currentData().toInt();
    }
    return printer;
}

bool WifiSettingTool::is_listing_printers() const {
    return printer_box->is_refreshing();
}

bool WifiSettingTool::lists_no_printer() const {
    return printer_box->count() == 0;
}

void WifiSettingTool::show_speed_row(bool shown) {
    speed_label->setVisible(shown);
    speed_box->setVisible(shown);
}

void WifiSettingTool::show_error(const std::string& text) {
    QMessageBox box(QMessageBox::Critical, translated(form_texts::error_title),
                    QString::fromStdString(text), QMessageBox::Ok, master);
    box.exec();
}

bool WifiSettingTool::ask(const std::string& title, const std::string& question) {
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(title),
                    QString::fromStdString(question), QMessageBox::Yes | QMessageBox::No, master);
    // Return and Escape both answer No.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

// Called once a box is gone, so that the window's focus is not given back elsewhere.
void WifiSettingTool::focus_field(FormField field) {
    master->activateWindow();
    QWidget* widget = widget_of(field);
    widget->setFocus(Qt::OtherFocusReason);
    auto* entry = field == FormField::ssid ? ssid_entry : qobject_cast<QLineEdit*>(widget);
    entry->selectAll();
}

void WifiSettingTool::focus_printer_row() {
    master->activateWindow();
    printer_box->setFocus(Qt::OtherFocusReason);
}

QWidget* WifiSettingTool::widget_of(FormField field) const {
    switch (field) {
        case FormField::ip:
            return ip_entry;
        case FormField::netmask:
            return netmask_entry;
        case FormField::gateway:
            return gateway_entry;
        case FormField::ssid:
            return ssid_box;
        case FormField::password:
            break;
    }
    return password_entry;
}

void WifiSettingTool::show_busy(bool busy) {
    set_button->setEnabled(!busy);
    if (busy) {
        master->setCursor(Qt::BusyCursor);
    } else {
        master->unsetCursor();
    }
}

void WifiSettingTool::hold_focus_during_send() {
    // The status line, which screen readers read where the focus lands; its count is
    // kept from them (StatusLine::show_progress).
    status_label->setFocus(Qt::OtherFocusReason);
}

void WifiSettingTool::return_focus_to_button() {
    // The window's focus, also while another window is active.
    if (master->focusWidget() == status_label) {
        set_button->setFocus(Qt::OtherFocusReason);
    }
}

void WifiSettingTool::show_status(const std::string& text) {
    status_label->show_text(QString::fromStdString(text));
}

void WifiSettingTool::start_send(std::function<SendOutcome()> cycle) {
    // Counted as running until the cycle returns, which it may never do: the program's
    // end does not wait for it (leave_program).
    send_watcher.setFuture(QtConcurrent::run(
        [cycle = std::move(cycle), running = std::make_shared<ThreadWork>()]() mutable {
            SendOutcome outcome = cycle();
            running.reset();
            return outcome;
        }));
}

void WifiSettingTool::close() {
    master->close();
}

void WifiSettingTool::schedule_tick(std::chrono::milliseconds delay) {
    tick_timer.start(delay);
}

void WifiSettingTool::end_program() {
    end_process_now(0);
}

void WifiSettingTool::show_progress(const std::string& text) {
    status_label->show_progress(QString::fromStdString(text));
}

void WifiSettingTool::start_look(std::function<LookResult()> look,
                                 std::function<void(LookResult)> done) {
    // A thread of its own that nothing waits for, not Qt's pool, which the program's
    // end waits for: a close never waits for a look.
    std::thread([look = std::move(look), done = std::move(done), mailbox = look_mailbox]() mutable {
        const LookResult result = look();
        const std::lock_guard lock(mailbox->mutex);
        if (mailbox->receiver != nullptr) {
            QMetaObject::invokeMethod(
                mailbox->receiver, [done = std::move(done), result] { done(result); },
                Qt::QueuedConnection);
        }
    }).detach();
}

void WifiSettingTool::schedule_watch(std::chrono::milliseconds delay) {
    watch_timer.start(delay);
}
