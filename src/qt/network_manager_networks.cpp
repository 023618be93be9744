/*
 * Asks NetworkManager for its devices, keeps those of the Wi-Fi type and reads the name and
 * strength of their access points, in nested rounds of blocking D-Bus calls. The helpers turn a
 * failed, refused or late reply into an empty list or map, so one failed call costs its own part
 * of the result while the rest is still read. The timeout holds for one call, so the whole wait
 * can grow with the number of devices and access points.
 */
#include "network_manager_networks.hpp"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QVariantMap>

namespace {

const QString service = QStringLiteral("org.freedesktop.NetworkManager");
const QString device_interface = QStringLiteral("org.freedesktop.NetworkManager.Device");
const QString wireless_interface = QStringLiteral("org.freedesktop.NetworkManager.Device.Wireless");
const QString access_point_interface = QStringLiteral("org.freedesktop.NetworkManager.AccessPoint");
const QString properties_interface = QStringLiteral("org.freedesktop.DBus.Properties");
constexpr uint wifi_device_type = 2;
// A NetworkManager that does not answer must not keep the list empty for long.
constexpr int call_timeout_ms = 2000;

// Plain method calls: a QDBusInterface would first ask the object to describe itself.
QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                  const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return QDBusConnection::systemBus().call(message, QDBus::Block, call_timeout_ms);
}

QList<QDBusObjectPath> object_paths(const QString& path, const QString& interface,
                                    const QString& method) {
    // The reply is invalid on an error and also when its type is not the expected one, so both end
    // as an empty list.
    const QDBusReply<QList<QDBusObjectPath>> reply = call(path, interface, method);
    return reply.isValid() ? reply.value() : QList<QDBusObjectPath>{};
}

QVariantMap properties_of(const QString& path, const QString& interface) {
    const QDBusReply<QVariantMap> reply =
        call(path, properties_interface, QStringLiteral("GetAll"), {interface});
    return reply.isValid() ? reply.value() : QVariantMap{};
}

}  // namespace

std::vector<SeenNetwork> read_network_manager_networks() {
    std::vector<SeenNetwork> seen;
    if (!QDBusConnection::systemBus().isConnected()) {
        return seen;
    }
    // The manager's own interface has the same name as the service, hence `service` in the
    // interface's place.
    const auto devices = object_paths(QStringLiteral("/org/freedesktop/NetworkManager"), service,
                                      QStringLiteral("GetDevices"));
    for (const QDBusObjectPath& device : devices) {
        // A device whose properties could not be read gives 0 here and is passed over.
        if (properties_of(device.path(), device_interface).value("DeviceType").toUInt() !=
            wifi_device_type) {
            continue;
        }
        for (const QDBusObjectPath& access_point : object_paths(
                 device.path(), wireless_interface, QStringLiteral("GetAllAccessPoints"))) {
            const QVariantMap properties =
                properties_of(access_point.path(), access_point_interface);
            // An SSID is raw bytes in no promised encoding, so it stays bytes instead of passing
            // through QString. An access point gone since the listing still gets an entry, with an
            // empty name and strength 0.
            const QByteArray ssid = properties.value("Ssid").toByteArray();
            seen.push_back({ssid.toStdString(), properties.value("Strength").toInt()});
        }
    }
    return seen;
}
