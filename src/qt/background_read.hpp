// A reading that runs on a worker thread and hands its result to the UI thread: the
// lists of networks and printers, which may take the system's time to answer.
#pragma once

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>
#include <functional>
#include <memory>

#include "printing/thread_work.hpp"

template <typename Result>
class BackgroundRead {
  public:
    // `read` runs on a worker thread and touches no widget; `show` gets its result on
    // the thread of `context`, while `context` lives.
    BackgroundRead(QObject* context, std::function<Result()> read,
                   std::function<void(const Result&)> show)
        : read_(std::move(read)) {
        QObject::connect(&watcher_, &QFutureWatcher<Result>::finished, context,
                         [this, show = std::move(show)] {
                             running_ = false;
                             delivered_ = true;
                             show(watcher_.result());
                         });
    }

    // Starts a reading unless one is running.
    void start() {
        if (running_) {
            return;
        }
        running_ = true;
        // Counted as running until the reading returns: the program's end does not wait
        // for it (leave_program).
        watcher_.setFuture(
            QtConcurrent::run([read = read_, running = std::make_shared<ThreadWork>()]() mutable {
                Result result = read();
                running.reset();
                return result;
            }));
    }

    // From the start of a reading until its result has been shown.
    bool is_running() const { return running_; }
    // Until a first reading has been shown, and from the start of each later one until
    // its result has been.
    bool awaits_result() const { return running_ || !delivered_; }

  private:
    std::function<Result()> read_;
    QFutureWatcher<Result> watcher_;
    bool running_ = false;
    bool delivered_ = false;
};
