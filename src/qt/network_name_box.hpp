// The SSID entry: an editable combo box whose list holds the networks in range. The
// text typed is the value; picking a name from the list only fills it in.
#pragma once

#include <QComboBox>
#include <functional>
#include <string>
#include <vector>

#include "background_read.hpp"
#include "networks_in_range.hpp"

class NetworkNameBox : public QComboBox {
  public:
    using Reader = std::function<std::vector<SeenNetwork>()>;

    // read_networks runs on a worker thread, at the start and each time the list opens.
    NetworkNameBox(Reader read_networks, QWidget* parent);

    QString text() const;
    // Reads the networks again unless a read is already running.
    void refresh();
    // True from the start of a read until the list shows its names.
    bool is_refreshing() const;

    // Opening the list reads it again; the list shows the new names when they come.
    void showPopup() override;

  private:
    void show_networks(const std::vector<std::string>& names);

    BackgroundRead<std::vector<std::string>> reading;
};
