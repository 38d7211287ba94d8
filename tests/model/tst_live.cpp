// Turning the energy without a window: the text steps, previews equal to
// the clicked command to the bit, one entry per rest, and a burst that
// runs only its newest energy after the one on its way.
#include <model/Calculation.h>
#include <model/EnergyStep.h>
#include <model/LatestRun.h>

#include <rtl/SysUtils.h>

#include <QTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// Compares the ten value bytes of each sample by memcmp. The padding after them in a long double
// is indeterminate and could differ between equal numbers. Unlike ==, this tells 0 from -0.
bool SameBits(const rtl::SampleBuffer &a, const rtl::SampleBuffer &b)
{
    if (a.Count() != b.Count())
        return false;
    // Count() is the number of steps, so the last index is Count() itself: 2000 steps have samples
    // 0 to 2000.
    for (std::int32_t i = 0; i <= a.Count(); ++i)
        if (std::memcmp(&a.Samples()[std::size_t(i)], &b.Samples()[std::size_t(i)], 10) != 0)
            return false;
    return true;
}

// A command's view that drops the field texts and estimates reported to it, so the tests read
// results from the Calculation alone.
struct NoFields : model::CommandView {
    int ran = 0;
    void FieldRead(model::TField, const std::string &) override {}
    void Estimated(const model::Inputs &) override {}
    void Ran(model::TTrialCommand) override { ++ran; }
};

// The window's thread as the test's: posts wait here until Drain.
struct Mailbox {
    // Guards posts, which other threads may fill while the test's thread empties it.
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<std::function<void()>> posts;
    // The function returned holds a pointer to this mailbox, so the mailbox must outlive whoever
    // keeps it. The tests declare it before the Calculation and take the post back at the end.
    model::Calculation::Post Post()
    {
        return [this](std::function<void()> f) {
            {
                // The inner block frees the lock before the notify, so the woken thread does not
                // run straight into a held mutex.
                const std::lock_guard lock(mutex);
                posts.push_back(std::move(f));
            }
            arrived.notify_one();
        };
    }
    // Runs posts until `done` holds.
    template <class Done> bool DrainUntil(Done done)
    {
        // One deadline for the whole drain, not one for each post. `done` is tested before each
        // post, so posts left over once it holds stay queued.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            std::function<void()> f;
            {
                std::unique_lock lock(mutex);
                // The predicate covers spurious wake-ups and a post that arrived before the wait
                // began. False means that time ran out with nothing queued.
                if (!arrived.wait_until(lock, until, [this] { return !posts.empty(); }))
                    return false;
                f = std::move(posts.front());
                posts.pop_front();
            }
            // Runs with the lock released: a function that posts again would otherwise lock the
            // same non-recursive mutex twice.
            f();
        }
        return true;
    }
};

// Sets the energy alone. A manual command also needs range, psi(0), slope and steps, which its
// test fills in itself.
model::CommandInput Energy(const std::string &text)
{
    model::CommandInput in;
    in.energyText = text;
    return in;
}

} // namespace

class TestLive : public QObject {
    Q_OBJECT
private slots:
    // Qt runs this before each test and each data row, so a separator set by one row does not leak
    // into the next.
    void init() { rtl::SetDecimalSeparator(','); }
    void turnedTexts_data();
    void turnedTexts();
    void previewIsTheClickedRun_data();
    void previewIsTheClickedRun();
    void oneEntryPerRest();
    void burstRunsFirstAndNewest();
    void previewsAwayFromTheCaller();
    void rejectedEnergyOnce();
};

// `start` fixes the size of a step by its last written decimal, and `text` is what gets turned by
// `units` such steps: "-13,60" steps by 0,01, so -1 unit gives "-13,61".
void TestLive::turnedTexts_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("turned"); // empty: no step
    QTest::addColumn<char>("separator");
    QTest::newRow("tenths") << "-13,6" << "-13,6" << 1 << "-13,5" << ',';
    QTest::newRow("hundredths") << "-13,60" << "-13,60" << -1 << "-13,61" << ',';
    QTest::newRow("whole") << "-14" << "-14" << 1 << "-13" << ',';
    QTest::newRow("page") << "-14" << "-14" << 10 << "-4" << ',';
    // The step comes from "-15,0", not from the text turned: -14,9 + 1 x 0,1 = -14,8.
    QTest::newRow("keptStep") << "-15,0" << "-14,9" << 1 << "-14,8" << ',';
    QTest::newRow("crossingZero") << "-0,1" << "-0,1" << 2 << "0,1" << ',';
    // Zero keeps its decimal and loses the minus sign.
    QTest::newRow("toZero") << "-0,1" << "-0,1" << 1 << "0,0" << ',';
    // 0,05 - 6 x 0,01 = -0,01, so the sign appears on the way down.
    QTest::newRow("belowZero") << "0,05" << "0,05" << -6 << "-0,01" << ',';
    // Blanks around the number go, and a typed point comes back as the separator in force.
    QTest::newRow("pointTyped") << " -13.6 " << " -13.6 " << 1 << "-13,5" << ',';
    QTest::newRow("plusSign") << "+2" << "+2" << -3 << "-1" << ',';
    // The step applies to the digits before the exponent, so one unit here is 1 eV: -15 becomes
    // -14.
    QTest::newRow("exponent") << "-1,5E1" << "-1,5E1" << 1 << "-1,4E1" << ',';
    QTest::newRow("pointLocale") << "-13.6" << "-13.6" << 1 << "-13.5" << '.';
    QTest::newRow("letters") << "abc" << "abc" << 1 << "" << ',';
    QTest::newRow("twoSeparators") << "1,2,3" << "1,2,3" << 1 << "" << ',';
    // "-14" gives whole steps, and "-13,5" is finer than that, so no text comes back.
    QTest::newRow("moreDecimalsThanTheStep") << "-14" << "-13,5" << 1 << "" << ',';
}

void TestLive::turnedTexts()
{
    QFETCH(QString, start);
    QFETCH(QString, text);
    QFETCH(int, units);
    QFETCH(QString, turned);
    QFETCH(char, separator);
    // Replaces init's comma where the row asks for a point; it must come before the texts are
    // read.
    rtl::SetDecimalSeparator(separator);
    const std::optional<model::EnergyStep> step = model::StepOf(start.toStdString());
    std::optional<std::string> out;
    // A start without a step leaves `out` empty, which compares equal to the row's empty text.
    if (step)
        out = model::Turned(text.toStdString(), *step, units);
    QCOMPARE(out ? QString::fromStdString(*out) : QString(), turned);
}

// Of either command: the samples, windows, texts and analysis of clicking
// it at that energy.
void TestLive::previewIsTheClickedRun_data()
{
    QTest::addColumn<bool>("manual");
    QTest::addColumn<QString>("energy");
    QTest::newRow("automatic_1s") << false << "-13,6";
    QTest::newRow("automatic_2s") << false << "-3,3";
    QTest::newRow("automatic_positive") << false << "5";
    QTest::newRow("manual_1s") << true << "-13,7";
    QTest::newRow("manual_zero") << true << "0";
}

void TestLive::previewIsTheClickedRun()
{
    QFETCH(bool, manual);
    QFETCH(QString, energy);
    model::Calculation clicked, turned;
    model::CommandInput in = Energy("-13,6057");
    NoFields fields;
    // Both go through the same commands first, so any later difference comes from Preview against
    // the click.
    for (model::Calculation *c : {&clicked, &turned}) {
        c->Automatic(in, fields);
        // The manual inputs reuse the texts the automatic run left, so that run must come first.
        // Preview takes no command argument, yet must match a manual run after this.
        if (manual) {
            in = {"-13,6057", c->LastInputs().rangeText, c->LastInputs().psi0Text, c->LastInputs().dpsi0Text, 20000};
            c->Manual(in, fields);
        }
    }
    in.energyText = energy.toStdString();
    manual ? clicked.Manual(in, fields) : clicked.Automatic(in, fields);
    int notices = 0;
    unsigned seen = 0;
    // Subscribed only after the set-up, so the count holds the preview's notices alone. Without a
    // post the preview is finished when the call returns.
    turned.Subscribe([&](unsigned changes) {
        ++notices;
        seen = changes;
    });
    turned.Preview(in, fields);
    QCOMPARE(notices, 1);
    QVERIFY(model::Has(seen, model::TChange::Preview) && !model::Has(seen, model::TChange::Log));
    using model::TQuantity;
    for (const auto q : {TQuantity::Probability, TQuantity::Psi}) {
        QVERIFY(SameBits(turned.Samples(q), clicked.Samples(q)));
        QCOMPARE(turned.Window(q), clicked.Window(q));
    }
    QCOMPARE(turned.LastInputs().rangeText, clicked.LastInputs().rangeText);
    QCOMPARE(turned.LastInputs().psi0Text, clicked.LastInputs().psi0Text);
    QCOMPARE(turned.LastAnalysis()->nodes, clicked.LastAnalysis()->nodes);
    QCOMPARE(turned.Log().Entries().size() + 1, clicked.Log().Entries().size()); // not logged
}

void TestLive::oneEntryPerRest()
{
    model::Calculation c;
    NoFields fields;
    c.Automatic(Energy("-14"), fields);
    for (const char *e : {"-13,9", "-13,8", "-13,7", "-13,6"})
        c.Preview(Energy(e), fields);
    // Four previews, one rest: the log holds -14 and the last one shown, -13,6.
    c.Settle();
    QCOMPARE(c.Log().Entries().size(), std::size_t{2});
    QCOMPARE(c.Log().Entries().back().energyText, std::string("-13,6"));
    QCOMPARE(c.Log().Entries().back().command, model::TTrialCommand::Automatic);
    QCOMPARE(c.Earlier().Runs(), std::size_t{2});
    c.Settle(); // nothing new has been shown
    // Back to the newest entry's energy: nothing twice.
    c.Preview(Energy("-13,7"), fields);
    c.Preview(Energy("-13,6"), fields);
    c.Settle();
    QCOMPARE(c.Log().Entries().size(), std::size_t{2});
    // A click makes what is on its way stale; its own entry stays the only one.
    c.Preview(Energy("-13,5"), fields);
    // The preview of -13,5 was never settled, so the log becomes -14, -13,6, -13.
    c.Automatic(Energy("-13"), fields);
    c.Settle();
    QCOMPARE(c.Log().Entries().size(), std::size_t{3});
    QCOMPARE(c.Log().Entries().back().energyText, std::string("-13"));
}

// A slow job on its way, then a burst: the burst's newest alone runs after it.
void TestLive::burstRunsFirstAndNewest()
{
    model::LatestRun runner;
    std::mutex mutex;
    std::vector<int> ran;
    std::atomic<bool> started{false}, release{false};
    runner.Submit([&] {
        started = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const std::lock_guard lock(mutex);
        ran.push_back(0);
    });
    // Until the first job runs it could itself be replaced by a newer one, and 0 would be missing
    // from the result.
    while (!started)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int i = 1; i <= 5; ++i)
        runner.Submit([&, i] {
            const std::lock_guard lock(mutex);
            ran.push_back(i);
        });
    release = true;
    // The deadline turns a job that never runs into a failed comparison instead of a hang.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        {
            const std::lock_guard lock(mutex);
            if (ran.size() >= 2 || std::chrono::steady_clock::now() > until)
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The jobs refer to locals declared after the runner, which are destroyed before it, so it is
    // stopped while they still exist.
    runner.Stop();
    // Jobs 1 to 4 were each replaced while job 0 held the thread.
    QCOMPARE(ran, (std::vector<int>{0, 5}));
}

// With a post: each preview is shown on the test's thread, in order; the
// rest after a burst logs the newest energy once, to the clicked run's bits.
void TestLive::previewsAwayFromTheCaller()
{
    Mailbox box;
    model::Calculation c, clicked;
    NoFields fields, clickedFields;
    c.SetPost(box.Post());
    c.Automatic(Energy("-14,0"), fields);
    std::vector<std::string> shown;
    c.Subscribe([&](unsigned changes) {
        if (model::Has(changes, model::TChange::Preview))
            shown.push_back(c.LastInputs().energyText);
    });
    const char *energies[] = {"-13,9", "-13,8", "-13,7", "-13,6", "-13,5", "-13,4", "-13,3", "-13,2", "-13,1", "-13,0"};
    for (const char *e : energies)
        c.Preview(Energy(e), fields);
    c.Settle();
    // Settle may come before the newest preview has been shown, so the second entry is awaited
    // while the posts run.
    QVERIFY(box.DrainUntil([&] { return c.Log().Entries().size() == 2; }));
    QVERIFY(!shown.empty());
    QCOMPARE(shown.back(), std::string("-13,0"));
    // The texts have equal length and fall as the energy rises ("-13,9" > "-13,8"), so descending
    // text order is the order of the calls. Skipped energies are allowed.
    QVERIFY(std::is_sorted(shown.begin(), shown.end(), std::greater<>())); // never an older one after a newer
    QCOMPARE(c.Log().Entries().back().energyText, std::string("-13,0"));
    clicked.Automatic(Energy("-13,0"), clickedFields);
    QVERIFY(SameBits(c.Samples(model::TQuantity::Psi), clicked.Samples(model::TQuantity::Psi)));
    QCOMPARE(c.Log().Entries().back().analysis.nodes, clicked.Log().Entries().back().analysis.nodes);
    c.SetPost({});
}

// An energy the command rejects: raised where the preview is shown, once;
// the previews still on their way are dropped.
void TestLive::rejectedEnergyOnce()
{
    Mailbox box;
    model::Calculation c;
    NoFields fields;
    c.SetPost(box.Post());
    c.Automatic(Energy("-14"), fields);
    // Held by reference, so the version read at the end is that of the live buffer.
    const rtl::SampleBuffer &w = c.Samples(model::TQuantity::Probability);
    const std::uint64_t before = w.Version();
    for (const char *e : {"-200", "-201", "-202"})
        c.Preview(Energy(e), fields);
    int faults = 0, shown = 0;
    c.Subscribe([&](unsigned changes) { shown += model::Has(changes, model::TChange::Preview); });
    // Long enough for all three to come back.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    // Runs for the full time instead of stopping at the first fault, since a second fault must
    // have its chance to appear.
    while (std::chrono::steady_clock::now() < until) {
        std::function<void()> f;
        {
            std::unique_lock lock(box.mutex);
            // The short wait lets the loop look at its deadline again when nothing arrives.
            if (!box.arrived.wait_for(lock, std::chrono::milliseconds(20), [&] { return !box.posts.empty(); }))
                continue;
            f = std::move(box.posts.front());
            box.posts.pop_front();
        }
        // The rejection comes out of the posted function, not out of Preview, so it is caught
        // around each post and the loop goes on.
        try {
            f();
        } catch (const rtl::Exception &) {
            ++faults;
        }
    }
    QCOMPARE(faults, 1);
    QCOMPARE(shown, 0);
    QCOMPARE(w.Version(), before); // the last finished picture stays
    // No preview was shown after the run at -14, so the rest has nothing to log.
    c.Settle();
    QCOMPARE(c.Log().Entries().size(), std::size_t{1});
    c.SetPost({});
}

// Creates no application object and so no event loop: posts run only where a test takes them from
// its mailbox.
QTEST_APPLESS_MAIN(TestLive)
#include "tst_live.moc"
