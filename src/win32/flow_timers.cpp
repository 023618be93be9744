#include "flow_timers.hpp"

bool FlowTimers::on_timer(WPARAM timer) const {
    if (timer != tick_timer && timer != watch_timer) {
        return false;
    }
    // One wake-up per schedule: the flow asks for the next one itself.
    KillTimer(master, timer);
    if (timer == tick_timer) {
        tick();
    } else {
        watch_tick();
    }
    return true;
}

void FlowTimers::schedule(UINT_PTR timer, std::chrono::milliseconds delay) const {
    SetTimer(master, timer, static_cast<UINT>(delay.count()), nullptr);
}
