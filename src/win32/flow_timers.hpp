// The click flow's two wake-ups as timers of the window: the tick (the "Sending… N s"
// count, a pause) and the watch's next look at the printer. Setting one again
// replaces the wake-up still to come.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <utility>

class FlowTimers {
  public:
    FlowTimers(HWND master, std::function<void()> tick, std::function<void()> watch_tick)
        : master(master), tick(std::move(tick)), watch_tick(std::move(watch_tick)) {}

    void schedule_tick(std::chrono::milliseconds delay) const { schedule(tick_timer, delay); }
    void schedule_watch(std::chrono::milliseconds delay) const { schedule(watch_timer, delay); }
    // On WM_TIMER: false for a timer that is not one of these.
    bool on_timer(WPARAM timer) const;

  private:
    static constexpr UINT_PTR tick_timer = 1;
    static constexpr UINT_PTR watch_timer = 2;
    void schedule(UINT_PTR timer, std::chrono::milliseconds delay) const;

    HWND master;
    std::function<void()> tick;
    std::function<void()> watch_tick;
};
