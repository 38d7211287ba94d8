#include "QueuedCall.h"

#include <QMetaObject>
#include <QObject>

#include <deque>
#include <mutex>

namespace vcl {

namespace {

// Lives on the context's thread as its child, so it goes with it. The calls
// wait in a queue under a lock of the program's own, which ThreadSanitizer
// sees; the event that wakes the receiver is Qt's own, made and read inside
// Qt, so that no event the posting thread wrote is read elsewhere (an
// application-wide event filter reads every event before its receiver does).
class TCallReceiver final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void Post(std::function<void()> call)
    {
        {
            const std::lock_guard lock(FLock);
            FCalls.push_back(std::move(call));
        }
        // By name: Qt makes the wake-up inside itself, from its meta-object.
        QMetaObject::invokeMethod(this, "RunNext", Qt::QueuedConnection);
    }

    // One call per wake, so they run in the order posted.
    Q_INVOKABLE void RunNext()
    {
        std::function<void()> call;
        {
            const std::lock_guard lock(FLock);
            if (FCalls.empty())
                return;
            call = std::move(FCalls.front());
            FCalls.pop_front();
        }
        call();
    }

private:
    std::mutex FLock;
    std::deque<std::function<void()>> FCalls;
};

} // namespace

TPostCall QueuedCalls(QObject *context)
{
    auto *receiver = new TCallReceiver(context);
    return [receiver](std::function<void()> call) { receiver->Post(std::move(call)); };
}

} // namespace vcl

#include "QueuedCall.moc"
