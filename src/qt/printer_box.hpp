// The "Printer:" row's combo box: the printers and serial ports connected, read
// again each time the list opens and whenever the window is told of a change. A new
// list that comes while the list is open is shown once it has closed. Nothing in it
// may be chosen (two USB printers).
#pragma once

#include <QComboBox>
#include <functional>
#include <optional>

#include "background_read.hpp"
#include "click/popup_hold.hpp"
#include "devices/printer_list.hpp"

class PrinterBox : public QComboBox {
  public:
    using Reader = std::function<PrinterList()>;

    // read_printers runs on a worker thread at each refresh() (the window's first one
    // follows its first frame) and each time the list opens; `translate` is the
    // window's translation point, for the entries' names.
    PrinterBox(Reader read_printers, Translate translate, QWidget* parent);
    ~PrinterBox() override;
    PrinterBox(const PrinterBox&) = delete;
    PrinterBox& operator=(const PrinterBox&) = delete;

    // The chosen entry's printer, or nullopt when nothing is chosen.
    std::optional<PrinterChoice> choice() const;
    // The chosen entry, or nullopt when nothing is chosen.
    std::optional<PrinterEntry> chosen_entry() const;

    // Reads the list again, unless a reading is running; one asked for meanwhile
    // follows it, so that a change during a reading is not missed.
    void refresh();
    // True until the list shows its first reading, and from the start of each later
    // one until the list shows its entries.
    bool is_refreshing() const;
    // The box of a click while nothing is chosen, as the list shown says.
    const char* nothing_chosen_error() const { return unchosen_error; }
    // A reading came while the list was open, and waits for it to close.
    bool holds_a_reading() const { return hold.is_waiting(); }
    // Called each time a reading has been shown.
    void on_listed(std::function<void()> listed);

    void showPopup() override;
    // Wide enough for the longest name listed, and never narrower, so that the window
    // grows to show it whole: two printers of one model differ only at the end of
    // their names.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  private:
    void show_printers(const PrinterList& list);

    Translate translate;
    std::vector<PrinterEntry> entries;
    const char* unchosen_error = form_texts::choose_printer_error;
    std::function<void()> listed;
    PopupHold<PrinterList> hold;
    BackgroundRead<PrinterList> reading;
    // A refresh was asked for while a reading ran.
    bool read_again = false;
    QObject* popup_watch = nullptr;
};
