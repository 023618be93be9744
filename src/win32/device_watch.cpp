/*
 * Narrows device broadcasts to completed arrivals and removals of ports.
 */
#include "device_watch.hpp"

#include <dbt.h>

bool tells_of_a_port_change(WPARAM event, LPARAM data) {
    if (event != DBT_DEVICEARRIVAL && event != DBT_DEVICEREMOVECOMPLETE) {
        return false;
    }
    // Read only after the event test, since other events can carry different data.
    const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(data);
    return header != nullptr && header->dbch_devicetype == DBT_DEVTYP_PORT;
}
