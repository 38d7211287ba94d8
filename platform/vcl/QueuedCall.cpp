#include "QueuedCall.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>

#if defined(__SANITIZE_THREAD__)
#define VCL_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VCL_TSAN 1
#endif
#endif

#ifdef VCL_TSAN
#include <sanitizer/tsan_interface.h>
#endif

namespace vcl {

namespace {

const QEvent::Type kCall = static_cast<QEvent::Type>(QEvent::registerEventType());

class TCallEvent final : public QEvent {
public:
    explicit TCallEvent(std::function<void()> call) : QEvent(kCall), Call(std::move(call)) {}
    std::function<void()> Call;
};

// Lives on the context's thread as its child, so it goes with it.
class TCallReceiver final : public QObject {
public:
    using QObject::QObject;

protected:
    bool event(QEvent *e) override
    {
#ifdef VCL_TSAN
        // Before the event is read at all; of any other event it orders
        // nothing.
        __tsan_acquire(e);
#endif
        if (e->type() != kCall)
            return QObject::event(e);
        static_cast<TCallEvent *>(e)->Call();
        return true;
    }
};

} // namespace

TPostCall QueuedCalls(QObject *context)
{
    auto *receiver = new TCallReceiver(context);
    return [receiver](std::function<void()> call) {
        auto *e = new TCallEvent(std::move(call));
#ifdef VCL_TSAN
        // Everything written so far, the event included, before the call.
        __tsan_release(e);
#endif
        QCoreApplication::postEvent(receiver, e);
    };
}

} // namespace vcl
