/*
 * Shares ownership of connections under one mutex, so a connection removed by one thread lives on
 * while another still holds it from a lookup.
 */
#include "connection_table.hpp"

#include <limits>

namespace tavrolink {

std::int32_t ConnectionTable::add(std::unique_ptr<Connection> connection) {
    const std::lock_guard lock(mutex_);
    // Tested before the increment, which would otherwise overflow; the refused connection is
    // destroyed with the parameter.
    if (next_handle_ == std::numeric_limits<std::int32_t>::max()) {
        return -1;
    }
    const std::int32_t handle = next_handle_++;
    connections_.emplace(handle, std::move(connection));
    return handle;
}

std::shared_ptr<Connection> ConnectionTable::find(std::int32_t handle) const {
    const std::lock_guard lock(mutex_);
    const auto found = connections_.find(handle);
    return found == connections_.end() ? nullptr : found->second;
}

std::shared_ptr<Connection> ConnectionTable::remove(std::int32_t handle) {
    const std::lock_guard lock(mutex_);
    const auto found = connections_.find(handle);
    if (found == connections_.end()) {
        return nullptr;
    }
    // Moved out before the erase, so no connection is destroyed under the lock.
    std::shared_ptr<Connection> connection = std::move(found->second);
    connections_.erase(found);
    return connection;
}

}  // namespace tavrolink
