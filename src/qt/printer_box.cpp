#include "printer_box.hpp"

PrinterBox::PrinterBox(Reader read_printers, QWidget* parent)
    : QComboBox(parent), reading(this, std::move(read_printers), [this](const PrinterList& list) {
          show_printers(list);
      }) {
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    refresh();
}

std::optional<PrinterChoice> PrinterBox::choice() const {
    const int index = currentIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) {
        return std::nullopt;
    }
    return entries[static_cast<std::size_t>(index)].choice;
}

void PrinterBox::refresh() {
    reading.start();
}

bool PrinterBox::is_refreshing() const {
    return reading.is_running();
}

void PrinterBox::on_listed(std::function<void()> call) {
    listed = std::move(call);
}

void PrinterBox::showPopup() {
    refresh();
    QComboBox::showPopup();
}

void PrinterBox::show_printers(const PrinterList& list) {
    // The operator's choice stays while its printer is still there; otherwise the
    // list's own (none when there are two USB printers).
    const QString chosen = currentIndex() >= 0 ? currentText() : QString();
    QStringList labels;
    for (const PrinterEntry& entry : list.entries) {
        labels << QString::fromStdString(entry.label);
    }
    int index = chosen.isEmpty() ? -1 : static_cast<int>(labels.indexOf(chosen));
    if (index < 0 && list.chosen) {
        index = static_cast<int>(*list.chosen);
    }
    entries = list.entries;
    {
        const QSignalBlocker quiet(this);
        clear();
        addItems(labels);
        setCurrentIndex(-1);
    }
    // Outside the blocker, so that the window hears of the choice.
    setCurrentIndex(index);
    if (listed) {
        listed();
    }
}
