// The evaluation without any window: brackets against the exact levels,
// the study's inputs from the log, the exact curve of the last run, and
// the convergence study as a job of the model (its thread, progress,
// cancel, result and one notice at each end), its end handed to the
// owner's thread through a queue the test runs.
#include "SameStudy.h"

#include <model/Calculation.h>

#include <rtl/SysUtils.h>
#include <solver/ExactStates.h>

#include <QTest>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

Q_DECLARE_METATYPE(model::Bracket)
Q_DECLARE_METATYPE(std::vector<model::TrialEntry>)

namespace {

using namespace std::chrono_literals;

// The owner's thread: what the study posts waits here until the test runs it.
class OwnerQueue {
public:
    model::PostToOwner Post()
    {
        return [this](std::function<void()> f) {
            const std::lock_guard lock(FLock);
            FQueue.push_back(std::move(f));
            FPosted.notify_one();
        };
    }
    bool Posted()
    {
        const std::lock_guard lock(FLock);
        return !FQueue.empty();
    }
    // Runs the first function posted, waiting up to timeout for it.
    bool RunNext(std::chrono::milliseconds timeout = 60s)
    {
        std::unique_lock lock(FLock);
        if (!FPosted.wait_for(lock, timeout, [this] { return !FQueue.empty(); }))
            return false;
        std::function<void()> f = std::move(FQueue.front());
        FQueue.pop_front();
        lock.unlock();
        f();
        return true;
    }

private:
    std::mutex FLock;
    std::condition_variable FPosted;
    std::deque<std::function<void()>> FQueue;
};

// Two tries around hydrogen's ground state, as a student brackets it; the
// model counts its evaluation notices.
struct Bracketed {
    model::Calculation c;
    OwnerQueue owner;
    int notices = 0;
    Bracketed()
    {
        c.Automatic("-13,6057");
        c.Automatic("-13");
        c.Subscribe([this](unsigned changes) { notices += model::Has(changes, model::TChange::Evaluation); });
        Study().SetPost(owner.Post());
    }
    model::Study &Study() { return c.Evaluation().ConvergenceStudy(); }
    model::Bracket First() const { return model::FindBrackets(c.Log().Entries()).at(0); }
    model::TStudyStart Start() { return Study().Start(First(), c.Log().Entries()); }
};

model::Bracket MakeBracket(int z, int nodes, int count, long double lower, long double upper)
{
    model::Bracket b;
    b.z = z;
    b.element = model::ElementName(z);
    b.nodes = nodes;
    b.count = count;
    b.lower = lower;
    b.upper = upper;
    return b;
}

model::TrialEntry Entry(int number, long double energy, const std::string &psi0Text, long double xmax)
{
    model::TrialEntry e;
    e.number = number;
    e.z = 1;
    e.energy = energy;
    e.psi0Text = psi0Text;
    e.dpsi0Text = "-1,06616E+10";
    e.xmax = xmax;
    return e;
}

QString Text(long double v, int digits) { return QString::fromStdString(rtl::FloatToStrGeneral(v, digits, 2)); }

// The energies' 80 value bits, for comparing rows to the bit.
QByteArray Energies(const std::vector<solver::StudyRow> &rows)
{
    QByteArray bytes;
    for (const solver::StudyRow &r : rows)
        bytes.append(reinterpret_cast<const char *>(&r.energy), 10);
    return bytes;
}

} // namespace

class TestEvaluation : public QObject {
    Q_OBJECT
private slots:
    void init() { rtl::SetDecimalSeparator(','); }
    void bracketAgainstExact_data();
    void bracketAgainstExact();
    void studyInput_data();
    void studyInput();
    void exactCurveOfTheRun();
    void studyOffTheOwnersThread();
    void cancelKeepsTheFinished();
    void studiesKeptPerBracket();
    void studyLocked();
    void refusedAndUnreadableStarts();
    void endAfterTheStudyIsGone();
    void restoredStudies();
};

// Texts at the digits the page shows them.
void TestEvaluation::bracketAgainstExact_data()
{
    QTest::addColumn<model::Bracket>("bracket");
    QTest::addColumn<QStringList>("levels");
    QTest::addColumn<QList<bool>>("inside");
    QTest::addColumn<QString>("offset"); // empty: none
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("perZ2");
    QTest::newRow("H 1s") << MakeBracket(1, 0, 1, -13.6057L, -13) << QStringList{"-13,6057"} << QList<bool>{true}
                          << "0,303" << "2,23" << "-13,3029";
    QTest::newRow("He+ 1s") << MakeBracket(2, 0, 1, -55, -54) << QStringList{"-54,4228"} << QList<bool>{true}
                            << "-0,0772" << "-0,142" << "-13,625";
    QTest::newRow("three states, no offset")
        << MakeBracket(1, 0, 3, -14, -1.4L) << QStringList{"-13,6057", "-3,40142", "-1,51174"}
        << QList<bool>{true, true, true} << "" << "" << "-7,7";
    QTest::newRow("misses its level") << MakeBracket(1, 1, 1, -3.3L, -3.2L) << QStringList{"-3,40142"}
                                      << QList<bool>{false} << "0,151" << "4,45" << "-3,25";
    QTest::newRow("ends on the level") << MakeBracket(1, 1, 1, -4, solver::ExactLevel(1, 2))
                                       << QStringList{"-3,40142"} << QList<bool>{true} << "-0,299" << "-8,8"
                                       << "-3,70071";
}

void TestEvaluation::bracketAgainstExact()
{
    QFETCH(model::Bracket, bracket);
    QFETCH(QStringList, levels);
    QFETCH(QList<bool>, inside);
    QFETCH(QString, offset);
    QFETCH(QString, percent);
    QFETCH(QString, perZ2);
    const model::BracketEvaluation e = model::Evaluate(bracket);
    QStringList gotLevels;
    QList<bool> gotInside;
    for (std::size_t i = 0; i < e.levels.size(); ++i) {
        QCOMPARE(e.levels[i].nodes, bracket.nodes + static_cast<int>(i));
        gotLevels << Text(e.levels[i].energy, 6);
        gotInside << e.levels[i].inside;
    }
    QCOMPARE(gotLevels, levels);
    QCOMPARE(gotInside, inside);
    QCOMPARE(e.offset ? Text(*e.offset, 3) : QString(), offset);
    QCOMPARE(e.offsetPercent ? Text(*e.offsetPercent, 3) : QString(), percent);
    QCOMPARE(Text(e.middlePerZ2, 6), perZ2);
    QCOMPARE(Text(e.width, 6), Text(bracket.upper - bracket.lower, 6));
}

void TestEvaluation::studyInput_data()
{
    QTest::addColumn<std::vector<model::TrialEntry>>("entries");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("psi0");
    const long double x = 3.9e-10L;
    QTest::newRow("the lower run's values")
        << std::vector{Entry(1, -14, "5,64190E-01", x), Entry(2, -13, "1", x)} << true << "0,56419";
    QTest::newRow("the newest at that energy")
        << std::vector{Entry(1, -14, "1", x), Entry(3, -14, " 0.5 ", x), Entry(2, -14, "2", x)} << true << "0,5";
    QTest::newRow("no run at the lower energy") << std::vector{Entry(1, -13, "1", x)} << false << "";
    QTest::newRow("psi(0) does not read back") << std::vector{Entry(1, -14, "1,2,3", x)} << false << "";
    QTest::newRow("no range") << std::vector{Entry(1, -14, "1", 0)} << false << "";
}

void TestEvaluation::studyInput()
{
    QFETCH(std::vector<model::TrialEntry>, entries);
    QFETCH(bool, found);
    QFETCH(QString, psi0);
    const std::optional<solver::StudyInput> in = model::StudyInputFor(MakeBracket(1, 0, 1, -14, -13), entries);
    QCOMPARE(in.has_value(), found);
    if (!in)
        return;
    QCOMPARE(Text(in->psi0, 6), psi0);
    QCOMPARE(in->dpsi0, -1.06616e10L);
    QCOMPARE(in->xmax, 3.9e-10L);
    QCOMPARE(in->lower, -14.0L);
    QCOMPARE(in->upper, -13.0L);
}

// The curve belongs to the run: its state, range, steps and psi(0); made
// anew only for another shape, rescaled for another psi(0) (to the bit as
// if made anew), none above 0 eV.
void TestEvaluation::exactCurveOfTheRun()
{
    model::Calculation c;
    QVERIFY(!c.Evaluation().ExactCurveOfRun());
    c.Automatic("-3,3");
    const solver::ExactCurve *curve = c.Evaluation().ExactCurveOfRun();
    QVERIFY(curve);
    QCOMPARE(curve->State(), 2);
    QCOMPARE(curve->XMax(), c.Window(model::TQuantity::Psi).xMax);
    QCOMPARE(curve->Steps(), c.Samples(model::TQuantity::Psi).Count());
    QCOMPARE(curve->Psi(0), c.Samples(model::TQuantity::Psi)[0]);
    QCOMPARE(c.Evaluation().ExactCurveOfRun(), curve);
    c.Manual({"-3,3", c.LastInputs().rangeText, c.LastInputs().psi0Text, c.LastInputs().dpsi0Text, 2000});
    QCOMPARE(c.Evaluation().ExactCurveOfRun()->Steps(), 2000);
    QCOMPARE(c.Evaluation().ExactCurvesMade(), std::uint64_t{2});

    // Another energy with the same range and steps: psi(0) differs.
    const model::Inputs before = c.LastInputs();
    c.Manual({"-3,2", before.rangeText, "0,25", before.dpsi0Text, 2000});
    const solver::ExactCurve *scaled = c.Evaluation().ExactCurveOfRun();
    QCOMPARE(c.Evaluation().ExactCurvesMade(), std::uint64_t{2});
    const solver::ExactCurve fresh(scaled->State(), 1, scaled->XMax(), 2000, c.Samples(model::TQuantity::Psi)[0]);
    QCOMPARE(scaled->Psi0(), 0.25L);
    for (const std::int32_t i : {0, 1, 700, 2000}) {
        QVERIFY(scaled->Psi(i) == fresh.Psi(i));
        QVERIFY(scaled->W(i) == fresh.W(i));
    }
    c.Automatic("2");
    QVERIFY(!c.Evaluation().ExactCurveOfRun());
}

// One notice at the start and one at the end, none between; the progress
// climbs below 1000 meanwhile; the rows are those of the same runs one
// after the other.
void TestEvaluation::studyOffTheOwnersThread()
{
    Bracketed b;
    QCOMPARE(b.Study().Status(), model::TStudyStatus::None);
    QCOMPARE(b.Start(), model::TStudyStart::Started);
    QCOMPARE(b.notices, 1);
    QVERIFY(b.Study().Running());
    QCOMPARE(b.Study().Status(), model::TStudyStatus::Running);
    QCOMPARE(b.Study().Studied()->lower, b.First().lower);
    int last = 0, highest = 0;
    bool monotonic = true;
    while (!b.owner.Posted()) {
        const int p = b.Study().Progress();
        monotonic = monotonic && p >= last && p <= 999;
        last = p;
        highest = std::max(highest, p);
        std::this_thread::sleep_for(1ms);
    }
    QVERIFY(monotonic);
    QVERIFY2(highest > 0, "no progress while running");
    QCOMPARE(b.notices, 1);
    QVERIFY(b.owner.RunNext());
    QCOMPARE(b.notices, 2);
    QVERIFY(!b.Study().Running());
    QCOMPARE(b.Study().Status(), model::TStudyStatus::Done);
    QCOMPARE(b.Study().Progress(), 1000);
    QVERIFY(!b.Study().Studied());

    const std::optional<model::StudyResult> &r = b.Study().Result();
    QVERIFY(r);
    QCOMPARE(r->bracket.lower, b.First().lower);
    QCOMPARE(r->exact, solver::ExactLevel(1, 1));
    QVERIFY(r->elapsedMs >= 0);
    const std::optional<solver::StudyInput> in = model::StudyInputFor(b.First(), b.c.Log().Entries());
    const std::optional<std::vector<solver::StudyRow>> sequential = solver::RunStudy(*in, {}, {false});
    QCOMPARE(r->rows.size(), std::size_t{8});
    QCOMPARE(Energies(r->rows), Energies(*sequential));
    QVERIFY(model::ErrorOf(r->rows[7], r->exact));
    QCOMPARE(*model::ErrorOf(r->rows[7], r->exact), r->rows[7].energy - r->exact);
}

// A cancel ends only the running study: the finished one stays, with its
// rows, for its bracket.
void TestEvaluation::cancelKeepsTheFinished()
{
    Bracketed b;
    QCOMPARE(b.Start(), model::TStudyStart::Started);
    QVERIFY(b.owner.RunNext());
    QVERIFY(b.Study().Result());
    const QByteArray finished = Energies(b.Study().Result()->rows);
    QCOMPARE(b.Start(), model::TStudyStart::Started);
    QVERIFY(b.Study().Result()); // shown until the new one ends
    b.Study().Cancel();
    QCOMPARE(b.notices, 3);
    QVERIFY(b.owner.RunNext());
    QCOMPARE(b.notices, 4);
    QCOMPARE(b.Study().Status(), model::TStudyStatus::Cancelled);
    QVERIFY(b.Study().Result());
    QCOMPARE(Energies(b.Study().Result()->rows), finished);
    QVERIFY(b.Study().ResultOf(b.First()));
    QCOMPARE(b.Study().Progress(), 0);
    QVERIFY(!b.owner.RunNext(50ms));
}

// Each bracket keeps its own study until the log is cleared; a bracket
// never studied has none, also while another's is the last.
void TestEvaluation::studiesKeptPerBracket()
{
    Bracketed b;
    b.c.Automatic("-3,5");
    b.c.Automatic("-3,3");
    const std::vector<model::Bracket> brackets = model::FindBrackets(b.c.Log().Entries());
    QCOMPARE(brackets.size(), std::size_t{2});
    QVERIFY(!b.Study().ResultOf(brackets[0]));
    QCOMPARE(b.Study().Start(brackets[0], b.c.Log().Entries()), model::TStudyStart::Started);
    QVERIFY(b.owner.RunNext());
    QVERIFY(b.Study().ResultOf(brackets[0]));
    QVERIFY(!b.Study().ResultOf(brackets[1]));
    QCOMPARE(b.Study().Start(brackets[1], b.c.Log().Entries()), model::TStudyStart::Started);
    QVERIFY(b.owner.RunNext());
    const model::StudyResult *first = b.Study().ResultOf(brackets[0]);
    const model::StudyResult *second = b.Study().ResultOf(brackets[1]);
    QVERIFY(first && second);
    QCOMPARE(first->bracket.nodes, 0);
    QCOMPARE(second->bracket.nodes, 1);
    QCOMPARE(second->exact, solver::ExactLevel(1, 2));
    QCOMPARE(b.Study().Result()->bracket.nodes, 1);
    // The same energies at the other element are another bracket.
    model::Bracket other = brackets[0];
    other.z = 2;
    QVERIFY(!b.Study().ResultOf(other));

    b.c.ClearLog();
    QVERIFY(!b.Study().ResultOf(brackets[0]));
    QVERIFY(!b.Study().ResultOf(brackets[1]));
    QVERIFY(!b.Study().Result());
    QCOMPARE(b.Study().Progress(), 0);
}

// The school's lock: the model starts no study, as the page offers none.
void TestEvaluation::studyLocked()
{
    Bracketed b;
    model::ViewOptions o = b.c.Options();
    o.studyAllowed = false;
    b.c.SetOptions(o);
    QCOMPARE(b.c.Evaluation().StartStudy(b.First()), model::TStudyStart::Refused);
    QVERIFY(!b.Study().Running());
    QCOMPARE(b.notices, 0);
    o.studyAllowed = true;
    b.c.SetOptions(o);
    QCOMPARE(b.c.Evaluation().StartStudy(b.First()), model::TStudyStart::Started);
    QVERIFY(b.owner.RunNext());
    QVERIFY(b.Study().ResultOf(b.First()));
}

void TestEvaluation::refusedAndUnreadableStarts()
{
    Bracketed b;
    const model::Bracket several = MakeBracket(1, 0, 2, -14, -1);
    QCOMPARE(b.Study().Start(several, b.c.Log().Entries()), model::TStudyStart::Refused);
    model::Study withoutPost([] {});
    QCOMPARE(withoutPost.Start(b.First(), b.c.Log().Entries()), model::TStudyStart::Refused);
    QCOMPARE(b.notices, 0);

    QCOMPARE(b.Start(), model::TStudyStart::Started);
    QCOMPARE(b.Start(), model::TStudyStart::Refused); // while one runs
    QCOMPARE(b.notices, 1);
    QVERIFY(b.owner.RunNext());

    // The lower run's text no longer reads back: the last rows stay.
    std::vector<model::TrialEntry> entries = b.c.Log().Entries();
    for (model::TrialEntry &e : entries)
        e.psi0Text = "x";
    QCOMPARE(b.Study().Start(b.First(), entries), model::TStudyStart::Unreadable);
    QCOMPARE(b.notices, 3);
    QCOMPARE(b.Study().Status(), model::TStudyStatus::Unreadable);
    QVERIFY(b.Study().Result());
    QCOMPARE(b.Study().Progress(), 1000);
    QVERIFY(!b.Study().Running());
}

// A study that goes while it runs stops its thread; its end, run later,
// reaches nothing.
void TestEvaluation::endAfterTheStudyIsGone()
{
    OwnerQueue owner;
    int ended = 0;
    {
        Bracketed b;
        auto study = std::make_unique<model::Study>([&ended] { ++ended; });
        study->SetPost(owner.Post());
        QCOMPARE(study->Start(b.First(), b.c.Log().Entries()), model::TStudyStart::Started);
        study.reset();
    }
    QCOMPARE(ended, 1);
    QVERIFY(owner.RunNext());
    QCOMPARE(ended, 1);
}

// A kept lesson goes on: the studies of the brackets its log still has come
// back as they ended, with one notice; none while one runs.
void TestEvaluation::restoredStudies()
{
    Bracketed b;
    b.c.Automatic("-3,5");
    b.c.Automatic("-3,3");
    const std::vector<model::Bracket> brackets = model::FindBrackets(b.c.Log().Entries());
    QCOMPARE(brackets.size(), std::size_t{2});
    for (const model::Bracket &x : {brackets[1], brackets[0]}) {
        QCOMPARE(b.Study().Start(x, b.c.Log().Entries()), model::TStudyStart::Started);
        QVERIFY(b.owner.RunNext());
    }
    const std::vector<model::StudyResult> kept = b.Study().Kept();
    QCOMPARE(kept.size(), std::size_t{2});
    QCOMPARE(kept.back().bracket.nodes, 0); // the last to end

    Bracketed again;
    again.c.Automatic("-3,5");
    again.c.Automatic("-3,3");
    QVERIFY(again.Study().Restore(kept, again.c.Log().Entries()));
    QCOMPARE(again.notices, 1);
    for (const model::Bracket &x : brackets) {
        QVERIFY(again.Study().ResultOf(x));
        QVERIFY(SameStudy(*again.Study().ResultOf(x), *b.Study().ResultOf(x)));
    }
    QVERIFY(SameStudy(*again.Study().Result(), *b.Study().Result()));
    QCOMPARE(again.Study().Status(), model::TStudyStatus::Done);
    QVERIFY(model::SameBracket(*again.Study().LastStarted(), brackets[0]));
    QCOMPARE(again.Study().Progress(), 1000);

    // A bracket the log no longer has, or never had, goes; the later of
    // two studies of one bracket stands.
    Bracketed shorter; // hydrogen's 1s only
    std::vector<model::StudyResult> offered = kept;
    offered.push_back(kept.front());
    offered.back().bracket.upper = -3.2L;
    offered.push_back(kept.back());
    offered.back().elapsedMs += 1;
    QVERIFY(shorter.Study().Restore(offered, shorter.c.Log().Entries()));
    QCOMPARE(shorter.Study().Kept().size(), std::size_t{1});
    QVERIFY(!shorter.Study().ResultOf(brackets[1]));
    QCOMPARE(shorter.Study().ResultOf(brackets[0])->elapsedMs, kept.back().elapsedMs + 1);
    QVERIFY(model::SameBracket(shorter.Study().Result()->bracket, brackets[0]));
    // Nothing left: as before any study.
    QVERIFY(shorter.Study().Restore({offered[2]}, shorter.c.Log().Entries()));
    QVERIFY(!shorter.Study().Result());
    QCOMPARE(shorter.Study().Status(), model::TStudyStatus::None);
    QCOMPARE(shorter.Study().Progress(), 0);
    QCOMPARE(shorter.notices, 2);

    // While one runs: refused, nothing changes.
    QCOMPARE(again.Start(), model::TStudyStart::Started);
    QVERIFY(!again.Study().Restore({}, again.c.Log().Entries()));
    QCOMPARE(again.notices, 2);
    QCOMPARE(again.Study().Kept().size(), std::size_t{2});
    again.Study().Cancel();
    QVERIFY(again.owner.RunNext());
    QCOMPARE(again.Study().Kept().size(), std::size_t{2});
}

QTEST_GUILESS_MAIN(TestEvaluation)
#include "tst_evaluation.moc"
