/*
 * Runs submitted jobs one after another on a single thread, started by the first Submit and ended
 * by Stop.
 */
#include "LatestRun.h"

#include <utility>

namespace model {

void LatestRun::Submit(Job job)
{
    {
        const std::lock_guard lock(FMutex);
        FWaiting = std::move(job);
        // Lets Submit start a new thread after an earlier Stop.
        FStop = false;
    }
    if (!FThread.joinable())
        FThread = std::thread([this] { Loop(); });
    FWake.notify_one();
}

void LatestRun::Stop()
{
    {
        const std::lock_guard lock(FMutex);
        FWaiting.reset();
        FStop = true;
    }
    FWake.notify_one();
    if (FThread.joinable())
        FThread.join();
}

void LatestRun::Loop()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(FMutex);
            FWake.wait(lock, [this] { return FStop || FWaiting; });
            if (FStop)
                return;
            job = std::move(*FWaiting);
            FWaiting.reset();
        }
        // Runs without the lock, so Submit can replace the waiting job meanwhile; an exception
        // leaving the job would end the program.
        job();
    }
}

} // namespace model
