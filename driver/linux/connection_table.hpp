// The open connections by handle. Handles are positive and never handed out twice
// in one process, so a stale handle can never reach another device.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "connection.hpp"

namespace tavrolink {

class ConnectionTable {
  public:
    // Returns the new handle, or -1 when every handle has been used.
    std::int32_t add(std::unique_ptr<Connection> connection);
    // The connection, or nullptr for an unknown or closed handle.
    std::shared_ptr<Connection> find(std::int32_t handle) const;
    // Takes the connection out of the table; nullptr for an unknown handle.
    std::shared_ptr<Connection> remove(std::int32_t handle);

  private:
    mutable std::mutex mutex_;
    std::map<std::int32_t, std::shared_ptr<Connection>> connections_;
    std::int32_t next_handle_ = 1;
};

}  // namespace tavrolink
