// A list shown in a popup must not change under the pointer: rebuilt while it shows,
// its entries move and a click picks a neighbour. A reading that comes while the popup
// shows waits until it closes; only the latest one is kept.
#pragma once

#include <optional>
#include <utility>

template <typename Reading>
class PopupHold {
  public:
    void popup_shown() { shown = true; }

    // The reading to show now, or nullopt when it waits for the popup to close.
    std::optional<Reading> arrived(Reading reading) {
        if (shown) {
            waiting = std::move(reading);
            return std::nullopt;
        }
        return reading;
    }

    // The reading that waited, if one did; it is to be shown now.
    std::optional<Reading> popup_hidden() {
        shown = false;
        return std::exchange(waiting, std::nullopt);
    }

    bool is_waiting() const { return waiting.has_value(); }

  private:
    bool shown = false;
    std::optional<Reading> waiting;
};
