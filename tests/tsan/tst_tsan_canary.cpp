// A deliberate data race for the ThreadSanitizer job to find: a std::thread
// writes a plain int that a QTimer slot then reads, with Qt's event loop
// under the read. The job passes only when the race is reported, so a
// suppression that hides the program's own accesses whenever a Qt frame
// lies under them fails it.
#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <thread>

namespace {

int shared = 0; // plain on purpose: the race under test
std::atomic<bool> written{false};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::thread writer([] {
        shared = 42;
        // Relaxed: the reader learns of the write without any ordering, so
        // nothing makes the write happen before the read.
        written.store(true, std::memory_order_relaxed);
    });
    int seen = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!written.load(std::memory_order_relaxed))
            return;
        seen = shared;
        poll.stop();
        QCoreApplication::quit();
    });
    poll.start(1);
    const int rc = app.exec();
    writer.join();
    std::printf("read %d\n", seen);
    return rc;
}
