// Tells the window when a printer or serial port has been plugged in or out, so that
// the printer row follows without being opened: the core's DeviceMonitor, watched by
// Qt's event loop.
#pragma once

#include <QObject>
#include <functional>

#include "devices/device_monitor.hpp"

class DeviceWatch : public QObject {
  public:
    // `changed` runs on the thread of `parent` each time something came or went.
    DeviceWatch(QObject* parent, std::function<void()> changed);

  private:
    DeviceMonitor monitor;
};
