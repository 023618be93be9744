// The SSID entry: an editable combo box whose list holds the networks in range. The
// text typed is the value; picking a name from the list only fills it in. A new list
// that comes while the list is open is shown once it has closed.
#pragma once

#include <QComboBox>
#include <functional>
#include <string>
#include <vector>

#include "background_read.hpp"
#include "click/popup_hold.hpp"
#include "network/networks_in_range.hpp"

class NetworkNameBox : public QComboBox {
  public:
    using Reader = std::function<std::vector<SeenNetwork>()>;

    // read_networks runs on a worker thread at each refresh() (the window's first one
    // follows its first frame) and each time the list opens.
    NetworkNameBox(Reader read_networks, QWidget* parent);
    ~NetworkNameBox() override;
    NetworkNameBox(const NetworkNameBox&) = delete;
    NetworkNameBox& operator=(const NetworkNameBox&) = delete;

    QString text() const;
    // Reads the networks again unless a read is already running.
    void refresh();
    // True until the list shows its first reading, and from the start of each later
    // one until the list shows its names.
    bool is_refreshing() const;
    // A reading came while the list was open, and waits for it to close.
    bool holds_a_reading() const { return hold.is_waiting(); }

    // Opening the list reads it again; the new names show once the list has closed.
    void showPopup() override;

  private:
    void show_networks(const std::vector<std::string>& names);

    PopupHold<std::vector<std::string>> hold;
    BackgroundRead<std::vector<std::string>> reading;
    QObject* popup_watch;
};
