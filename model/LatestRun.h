// One job at a time on a thread of its own, and of the jobs that wait only
// the newest: a burst of requests runs its first and its last, never a
// queue of stale ones. A job hands what it made to its owner itself (the
// model gives it the owner's way to post to its own thread).
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace model {

class LatestRun {
public:
    using Job = std::function<void()>;

    LatestRun() = default;
    ~LatestRun() { Stop(); }
    LatestRun(const LatestRun &) = delete;
    LatestRun &operator=(const LatestRun &) = delete;

    // Replaces the job that waits, if any; the thread starts with the first.
    void Submit(Job job);
    // Drops the waiting job and waits for the running one to end.
    void Stop();

private:
    void Loop();

    std::mutex FMutex;
    std::condition_variable FWake;
    std::optional<Job> FWaiting;
    bool FStop = false;
    std::thread FThread;
};

} // namespace model
