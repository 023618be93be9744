// The "Printer:" row's combo box: the printers and serial ports connected, read
// again each time the list opens. Nothing in it may be chosen (two USB printers).
#pragma once

#include <QComboBox>
#include <functional>
#include <optional>

#include "background_read.hpp"
#include "printer_list.hpp"

class PrinterBox : public QComboBox {
  public:
    using Reader = std::function<PrinterList()>;

    // read_printers runs on a worker thread, at the start and each time the list opens;
    // `translate` is the window's translation point, for the entries' names.
    PrinterBox(Reader read_printers, Translate translate, QWidget* parent);

    // The chosen entry's printer, or nullopt when nothing is chosen.
    std::optional<PrinterChoice> choice() const;
    // The chosen entry, or nullopt when nothing is chosen.
    std::optional<PrinterEntry> chosen_entry() const;

    void refresh();
    // True from the start of a reading until the list shows its entries.
    bool is_refreshing() const;
    // Called each time a reading has been shown.
    void on_listed(std::function<void()> listed);

    void showPopup() override;

  private:
    void show_printers(const PrinterList& list);

    Translate translate;
    std::vector<PrinterEntry> entries;
    std::function<void()> listed;
    BackgroundRead<PrinterList> reading;
};
