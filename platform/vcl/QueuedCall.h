// Calls handed from any thread to an object's thread through its event
// loop, the way the program's jobs hand their results back. Qt's event
// queue synchronises where ThreadSanitizer cannot see it (Qt is not built
// with it); the calls travel under a lock of the program's own instead, so
// that what the posting thread wrote before posting counts as seen by the
// call, and the program's own accesses stay watched without suppressing Qt
// as a whole.
#pragma once

#include <functional>

class QObject;

namespace vcl {

using TPostCall = std::function<void(std::function<void()>)>;

// Made on context's thread; the calls it posts run there, from the event
// loop, in the order posted, until context is gone.
TPostCall QueuedCalls(QObject *context);

} // namespace vcl
