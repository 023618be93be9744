#include "printer_box.hpp"

#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

#include "popup_watch.hpp"

PrinterBox::PrinterBox(Reader read_printers, Translate translate, QWidget* parent)
    : QComboBox(parent),
      translate(std::move(translate)),
      reading(this, std::move(read_printers), [this](const PrinterList& list) {
          if (read_again) {
              // What came may be from before the change: read once more.
              read_again = false;
              reading.start();
              return;
          }
          if (const auto shown_now = hold.arrived(list)) {
              show_printers(*shown_now);
          }
      }) {}

PrinterBox::~PrinterBox() {
    delete popup_watch;
}

std::optional<PrinterChoice> PrinterBox::choice() const {
    const std::optional<PrinterEntry> entry = chosen_entry();
    return entry ? std::optional(entry->choice) : std::nullopt;
}

std::optional<PrinterEntry> PrinterBox::chosen_entry() const {
    const int index = currentIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) {
        return std::nullopt;
    }
    return entries[static_cast<std::size_t>(index)];
}

void PrinterBox::refresh() {
    if (reading.is_running()) {
        read_again = true;
        return;
    }
    reading.start();
}

bool PrinterBox::is_refreshing() const {
    return reading.awaits_result() || hold.is_waiting();
}

void PrinterBox::on_listed(std::function<void()> call) {
    listed = std::move(call);
}

void PrinterBox::showPopup() {
    refresh();
    // Heard of from the first opening on: asking for the popup makes it, which the
    // window's first frame need not wait for.
    if (popup_watch == nullptr) {
        popup_watch = watch_popup(
            this, [this] { hold.popup_shown(); },
            [this] {
                if (const auto waited = hold.popup_hidden()) {
                    show_printers(*waited);
                }
            });
    }
    QComboBox::showPopup();
}

QSize PrinterBox::sizeHint() const {
    // Qt's own hint measures the names a little narrower than they are drawn (by a
    // few pixels for Chinese): the field the name is drawn in is made wide enough.
    QSize hint = QComboBox::sizeHint();
    int widest = 0;
    for (int index = 0; index < count(); ++index) {
        widest = std::max(widest, fontMetrics().horizontalAdvance(itemText(index)));
    }
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.rect = QRect(QPoint(), hint);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    hint.rwidth() += std::max(0, widest - field.width());
    return hint;
}

QSize PrinterBox::minimumSizeHint() const {
    return sizeHint();
}

void PrinterBox::show_printers(const PrinterList& list) {
    const int chosen = currentIndex();
    const std::optional<std::size_t> index = choice_in_new_list(
        list, chosen >= 0 && static_cast<std::size_t>(chosen) < entries.size()
                  ? std::optional(entries[static_cast<std::size_t>(chosen)].label)
                  : std::nullopt);
    QStringList labels;
    for (const PrinterEntry& entry : list.entries) {
        labels << QString::fromStdString(shown_label(entry, translate));
    }
    entries = list.entries;
    unchosen_error = list.nothing_chosen_error;
    // Only from the first list on: the policy makes the popup, which the window's
    // first frame need not wait for.
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    {
        const QSignalBlocker quiet(this);
        clear();
        addItems(labels);
        setCurrentIndex(-1);
        // Shown while nothing is chosen: that nothing is connected, or nothing at all.
        setPlaceholderText(QString::fromStdString(
            *list.placeholder.source == '\0' ? "" : shown(list.placeholder, translate)));
    }
    // Outside the blocker, so that the window hears of the choice.
    setCurrentIndex(index ? static_cast<int>(*index) : -1);
    if (listed) {
        listed();
    }
}
