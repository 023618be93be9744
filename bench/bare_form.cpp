// The floor for the window's start: a bare Qt 6 Widgets form with the same kinds of
// widgets as the settings window (labelled entries in a grid, an editable box of
// networks, a masked entry with a check box beside it, a box of printers, a hidden row
// for a serial speed, a button and a status line) and nothing behind them.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace {

void add_row(QGridLayout* grid, int row, const char* label, QWidget* field) {
    grid->addWidget(new QLabel(label), row, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(field, row, 1);
}

QLineEdit* entry(const char* text) {
    return new QLineEdit(text);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget form;
    form.setWindowTitle("Wi-Fi Setting Tool");
    auto* grid = new QGridLayout(&form);
    grid->setContentsMargins(5, 5, 5, 5);
    grid->setSpacing(10);
    add_row(grid, 0, "IP address:", entry("192.168.1.100"));
    add_row(grid, 1, "Netmask:", entry("255.255.255.0"));
    add_row(grid, 2, "Gateway:", entry("192.168.1.1"));
    auto* networks = new QComboBox;
    networks->setEditable(true);
    add_row(grid, 3, "SSID:", networks);
    auto* password = entry("");
    password->setEchoMode(QLineEdit::Password);
    add_row(grid, 4, "Password:", password);
    grid->addWidget(new QCheckBox("Show"), 4, 2);
    auto* printers = new QComboBox;
    printers->addItem("USB: the printer found first");
    add_row(grid, 5, "Printer:", printers);
    auto* speeds = new QComboBox;
    speeds->addItem("9600");
    auto* speed_label = new QLabel("Speed:");
    grid->addWidget(speed_label, 6, 0);
    grid->addWidget(speeds, 6, 1);
    speed_label->hide();
    speeds->hide();
    grid->addWidget(new QPushButton("Set Wi-Fi"), 7, 0, 1, 2, Qt::AlignHCenter);
    grid->addWidget(new QLabel, 8, 0, 1, 3);
    form.show();
    return QApplication::exec();
}
