/*
 * Turns readability of the monitor's descriptor into calls of the callback, made only when
 * take_changes reports a change.
 */
#include "device_watch.hpp"

#include <QSocketNotifier>

DeviceWatch::DeviceWatch(QObject* parent, std::function<void()> changed) : QObject(parent) {
    // Without a descriptor no notifier is made, and the callback never runs.
    if (monitor.descriptor() < 0) {
        return;
    }
    auto* readable = new QSocketNotifier(monitor.descriptor(), QSocketNotifier::Read, this);
    connect(readable, &QSocketNotifier::activated, this, [this, changed = std::move(changed)] {
        if (monitor.take_changes()) {
            changed();
        }
    });
}
