// The session kept between starts and the Protokoll opened again: what is
// written is restored entry by entry and bit by bit, a failing save leaves
// the last file as it was, and a file that is no session or no Protokoll
// changes nothing and is said once.
#include "FileHelpers.h"
#include "SameStudy.h"
#include "WindowFixture.h"

#include <evaluation/EvaluationPage.h>
#include <export/CsvLine.h>
#include <plots/DrawnPicture.h>
#include <session/LogCsv.h>
#include <session/SessionFile.h>
#include <session/SessionKeeper.h>
#include <session/SessionReplay.h>
#include <start/ProgramStart.h>
#include <start/SchoolSettings.h>

#include <vcl/Choice.h>
#include <vcl/OpenDialog.h>
#include <vcl/PictureIO.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

// Plays short lessons in a window, keeps the session as JSON or the log as CSV, reads it back into
// a second window and compares the two windows down to samples and pictures. Damaged files and
// failing writes go in the same way, and there the one message, the log and the file on disk are
// checked. init gives a test its folder, its first window and a responder that answers questions;
// cleanup takes the program-wide hooks back. The compare helpers end only themselves on a failure,
// so a caller that must not go on asks QTest::currentTestFailed().
Q_DECLARE_METATYPE(vcl::TFileStep)

namespace {

// A student's lesson as lines: "auto Z E", "manual E RANGE|- STEPS",
// "take N" (Übernehmen), "earlier" (switch on), "mode M", "wmax P",
// "type E" (typed, not run), "clear".
void Play(WindowFixture &fx, const QStringList &lesson)
{
    TWindowDriver &w = *fx.window;
    for (const QString &line : lesson) {
        // The blank is the separator, so an energy or range in a step must not contain one:
        // "manual -54 400 20000" gives the energy -54, the range 400 and 20000 steps.
        const QStringList a = line.split(QLatin1Char(' '));
        const QString &what = a[0];
        if (what == QLatin1String("auto")) {
            // The step names Z, counted from 1, while ChooseElement takes an index from 0: "auto 2
            // -54" picks index 1.
            w.ChooseElement(a[1].toInt() - 1);
            w.TypeEnergy(a[2]);
            w.PressAutomatic();
        } else if (what == QLatin1String("manual")) {
            w.TypeEnergy(a[1]);
            // With "-" the range field is left alone, so the manual run works with whatever an
            // earlier run or a take-over put there.
            if (a[2] != QLatin1String("-"))
                w.TypeRange(a[2]);
            w.SetSteps(a[3].toInt());
            w.PressManual();
        } else if (what == QLatin1String("take")) {
            w.Log().TakeOver(a[1].toInt());
        } else if (what == QLatin1String("earlier")) {
            w.Log().SetEarlierCurves(true);
        } else if (what == QLatin1String("mode")) {
            w.SwitchMode(a[1].toInt());
        } else if (what == QLatin1String("wmax")) {
            w.SetWmax(a[1].toInt());
        } else if (what == QLatin1String("type")) {
            w.TypeEnergy(a[1]);
        } else if (what == QLatin1String("clear")) {
            fx.form->Model().ClearLog();
        } else {
            // QFAIL returns from Play, not from the test that called it; the test is marked as
            // failed but carries on with the steps played so far.
            QFAIL(qPrintable(QStringLiteral("unknown step ") + line));
        }
    }
}

// Compares by SameBits because QCOMPARE lets doubles pass that are merely close. The index Count()
// is compared too, so a count of 20000 means 20001 comparisons. The counts are compared first: a
// mismatch returns before b could be read past its end.
void CompareSamples(const rtl::SampleBuffer &a, const rtl::SampleBuffer &b)
{
    QCOMPARE(a.Count(), b.Count());
    for (std::int32_t i = 0; i <= a.Count(); ++i)
        if (!SameBits(a[i], b[i]))
            QFAIL(qPrintable(QStringLiteral("sample %1 differs").arg(i)));
}

// Pairs the entries by position, so their order counts as well. The size check comes first because
// a failing QCOMPARE returns, which keeps b[i] within b. Texts are compared next to the numbers
// read from them, as equal numbers could still come from differently typed fields.
void CompareEntries(const std::vector<model::TrialEntry> &a, const std::vector<model::TrialEntry> &b)
{
    QCOMPARE(b.size(), a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        const model::TrialEntry &x = a[i], &y = b[i];
        QCOMPARE(y.number, x.number);
        QCOMPARE(y.command, x.command);
        QCOMPARE(y.z, x.z);
        QCOMPARE(y.element, x.element);
        QCOMPARE(y.energyText, x.energyText);
        QVERIFY(SameBits(y.energy, x.energy));
        QCOMPARE(y.steps, x.steps);
        QCOMPARE(y.rangeText, x.rangeText);
        QVERIFY2(SameBits(y.xmax, x.xmax), qPrintable(QStringLiteral("range of entry %1").arg(x.number)));
        QCOMPARE(y.psi0Text, x.psi0Text);
        QCOMPARE(y.dpsi0Text, x.dpsi0Text);
        QCOMPARE(y.analysis.nodes, x.analysis.nodes);
        QCOMPARE(y.analysis.endSign, x.analysis.endSign);
        QVERIFY(SameBits(y.analysis.wEnd, x.analysis.wEnd));
        QVERIFY(SameBits(y.analysis.wEndRatio, x.analysis.wEndRatio));
        QCOMPARE(y.analysis.maximaPm, x.analysis.maximaPm);
        QCOMPARE(y.analysis.psiMaximaPm, x.analysis.psiMaximaPm);
    }
}

// Everything a restored window must show as the original did.
void CompareWindows(const TForm1 &a, const TForm1 &b)
{
    const model::Calculation &x = a.Model(), &y = b.Model();
    CompareEntries(x.Log().Entries(), y.Log().Entries());
    // A failure inside CompareEntries has ended that helper alone. Without this return the
    // comparison would go on and add further failures that merely follow from the first.
    if (QTest::currentTestFailed())
        return;
    for (const model::TQuantity q : {model::TQuantity::Probability, model::TQuantity::Psi}) {
        CompareSamples(x.Samples(q), y.Samples(q));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(x.Window(q) == y.Window(q));
        // Earlier curves are asked for by element, so the loop goes through Z = 1 to 5 and would
        // also notice a curve restored under the wrong element.
        for (std::int32_t z = 1; z <= 5; ++z) {
            const auto ex = x.EarlierCurves(q, z), ey = y.EarlierCurves(q, z);
            QCOMPARE(ey.size(), ex.size());
            for (std::size_t i = 0; i < ex.size(); ++i) {
                QCOMPARE(*ey[i].label, *ex[i].label);
                QCOMPARE(ey[i].sketch->Intervals(), ex[i].sketch->Intervals());
                // A sketch of n intervals has n + 1 points, hence the <=. The intervals were found
                // equal just before, so the same index is valid in both sketches.
                for (std::int32_t j = 0; j <= ex[i].sketch->Intervals(); ++j)
                    QVERIFY(SameBits(ey[i].sketch->Value(j), ex[i].sketch->Value(j)));
            }
        }
    }
    QVERIFY(x.Options() == y.Options());
    QCOMPARE(y.Element(), x.Element());
    QCOMPARE(b.Panel1->Visible(), a.Panel1->Visible());
    // isHidden() tells whether the plot itself was hidden. isVisible() would also depend on the
    // page and window around it, which need not be on screen in both windows.
    QCOMPARE(b.Probability()->isHidden(), a.Probability()->isHidden());
    QVERIFY(b.Probability()->Bitmap() == a.Probability()->Bitmap());
    QVERIFY(b.Psi()->Bitmap() == a.Psi()->Bitmap());
}

QByteArray SessionBytes(const TSession &s) { return SessionJson(s); }

// The session's JSON with its root changed by edit.
QByteArray Edited(const QByteArray &json, const std::function<void(QJsonObject &)> &edit)
{
    // Parsing and writing again may change the order of the keys and the layout, as QJsonObject
    // sorts by key. The result therefore serves for reading by name, not for a byte comparison
    // with the original.
    QJsonObject root = QJsonDocument::fromJson(json).object();
    edit(root);
    return QJsonDocument(root).toJson();
}

// The first study's object changed by edit.
QByteArray StudyEdited(const QByteArray &json, const std::function<void(QJsonObject &)> &edit)
{
    return Edited(json, [&edit](QJsonObject &root) {
        // QJsonValue hands out copies, so the list and the study are taken out, changed and put
        // back level by level; without replace and insert the edit would be lost. The list must
        // hold at least one study, because replace needs an existing index.
        QJsonArray studies = root.value(QStringLiteral("studien")).toArray();
        QJsonObject study = studies.at(0).toObject();
        edit(study);
        studies.replace(0, study);
        root.insert(QStringLiteral("studien"), studies);
    });
}

// The 1s and 2s brackets of hydrogen.
const QStringList kBracketed{"auto 1 -14", "auto 1 -13,6057", "auto 1 -13", "auto 1 -3,5", "auto 1 -3,3"};

// Finds the column by its German heading "Zustand" and then the row by its text, so it needs a
// page with German texts and an opened evaluation that lists the bracket. A state that isn't there
// fails the test, but the caller runs on with the old selection.
void SelectState(TEvaluationPage &page, const QString &state)
{
    QTableView *t = page.BracketTable();
    for (int r = 0; r < t->model()->rowCount(); ++r)
        for (int c = 0; c < t->model()->columnCount(); ++c)
            if (t->model()->headerData(c, Qt::Horizontal).toString() == QLatin1String("Zustand") &&
                t->model()->index(r, c).data().toString() == state) {
                t->selectRow(r);
                return;
            }
    QFAIL(qPrintable(QStringLiteral("no bracket ") + state));
}

// What the page shows of the study of the bracket chosen.
QStringList StudyShown(TEvaluationPage &page)
{
    // Puts all of it into one list so that a single QCOMPARE covers it and names the first index
    // that differs. Indexes 0 to 3 are heading, status, picture description and CSV text; the cell
    // in row r and column c follows at 4 + r * columns + c.
    QStringList shown{page.StudyHeading()->text(), page.StudyStatus()->text(),
                      page.StudyPicture()->accessibleDescription(), page.StudyCsvText()};
    const QAbstractItemModel *m = page.StudyTable()->model();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            shown << m->index(r, c).data().toString();
    return shown;
}

} // namespace

// The first window, fx, belongs to init and cleanup. A test that opens a second one tears it down
// through a scope guard, because a failing QVERIFY or QCOMPARE returns from the middle of the
// test. Keepers are declared after that guard and so are destroyed before their window is torn
// down.
class TestSession : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void roundTrip_data();
    void roundTrip();
    void keptAsItHappens();
    void studiesGoOn();
    void versionOneStillReads();
    void offeredAtStart_data();
    void offeredAtStart();
    void schoolKey();
    void saveFaults_data();
    void saveFaults();
    void badSessionFiles_data();
    void badSessionFiles();
    void logCsvOpensAgain_data();
    void logCsvOpensAgain();
    void logCsvInEitherLanguage_data();
    void logCsvInEitherLanguage();
    void badLogCsvFiles_data();
    void badLogCsvFiles();

private:
    QString Path(const QString &name) const { return dir->path() + QLatin1Char('/') + name; }
    // The question's requests and the answer given to them.
    QList<vcl::TChoiceRequest> choices;
    // Index of the option chosen: 0 is "Fortsetzen" or "Ersetzen", 1 is "Neu beginnen" or
    // "Anhängen". Without a value the question was dismissed.
    std::optional<int> choiceAnswer;

    WindowFixture fx;
    // Made anew by init and deleted with its contents by cleanup, so no test finds a file that
    // another one left.
    std::unique_ptr<QTemporaryDir> dir;
};

void TestSession::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    // QtTest runs the slots on one and the same object, so requests and answer must be set back or
    // they would carry over from the test before.
    choices.clear();
    choiceAnswer = 0;
    // Looks at choiceAnswer when the question comes, not when it is installed. A test may
    // therefore change the answer between two questions, as logCsvOpensAgain does.
    vcl::SetChoiceResponder([this](const vcl::TChoiceRequest &r) {
        choices << r;
        return choiceAnswer;
    });
    fx.SetUp(false);
}

// QtTest calls this after a failed test too. The file fault, the responders and the decimal
// separator are program-wide: a fault left in place would break the saves of later tests, and the
// responders refer to this object or to locals of the test that has ended.
void TestSession::cleanup()
{
    vcl::SetFileFault(std::nullopt);
    vcl::SetChoiceResponder(nullptr);
    vcl::SetOpenDialogResponder(nullptr);
    fx.TearDown();
    rtl::SetDecimalSeparator(',');
    dir.reset();
}

void TestSession::roundTrip_data()
{
    QTest::addColumn<char>("separator");
    QTest::addColumn<QStringList>("lesson");
    const std::pair<const char *, QStringList> lessons[] = {
        {"empty", {}},
        {"oneRun", {"auto 1 -13,6057"}},
        {"severalElements", {"auto 1 -13,6", "auto 2 -54", "auto 3 -30,6", "manual -30 - 50000"}},
        // The manual run keeps the estimate's range to the bit, and so does
        // the next "manuell" after the restore.
        // (The text of the range -4,4 eV gets, 910 pm, reads as another real.)
        {"afterTakeOver", {"auto 1 -4,4", "auto 1 -3,5", "take 1", "manual -4,3 - 100000", "type -3,3"}},
        {"earlierCurves", {"earlier", "auto 1 -13,6", "auto 1 -13", "auto 1 -14", "auto 1 -12", "mode 1"}},
        {"manualLast", {"auto 2 -54,4", "manual -54 400 20000", "wmax 40"}},
        {"afterClear", {"auto 1 -13", "clear", "auto 2 -54,4", "mode 1", "auto 2 -13,6"}},
    };
    // Seven lessons with two separators make 14 rows, named for instance "oneRun/,".
    for (const char separator : {',', '.'})
        for (const auto &[name, lesson] : lessons)
            QTest::newRow(qPrintable(QStringLiteral("%1/%2").arg(QLatin1String(name), QString(QLatin1Char(separator)))))
                << separator << lesson;
}

// Goes from window to session to JSON and back, without a file. The session read is compared with
// the one captured before anything is restored, so a fault in writing or reading shows up apart
// from a fault in RestoreSession.
void TestSession::roundTrip()
{
    QFETCH(char, separator);
    QFETCH(QStringList, lesson);
    // The window from init was opened with the default separator; it is replaced by one opened
    // with the separator of this row.
    fx.TearDown();
    fx.SetUp(false, separator);
    Play(fx, lesson);
    QCOMPARE(fx.Errors(), QStringList());
    const TSession kept = CaptureSession(*fx.form);

    const TSessionRead read = ReadSessionJson(SessionBytes(kept));
    QVERIFY2(read.session, qPrintable(read.problem.what));
    const TSession &s = *read.session;
    QVERIFY(s.fields == kept.fields);
    QVERIFY(s.options == kept.options);
    QVERIFY(s.entries == kept.entries);
    // Qt::ISODate ends at whole seconds, so a fraction of a second lost in the file makes no
    // difference here.
    QCOMPARE(s.saved.toString(Qt::ISODate), kept.saved.toString(Qt::ISODate));

    WindowFixture again;
    again.SetUp(false, separator);
    const auto tearDown = qScopeGuard([&again] { again.TearDown(); });
    RestoreSession(*again.form, s);
    QCOMPARE(again.Errors(), QStringList());
    CompareWindows(*fx.form, *again.form);
    if (QTest::currentTestFailed())
        return;
    // Capturing the restored window must give the fields that were kept, including what was typed
    // but not run, such as the -3,3 in "afterTakeOver".
    QVERIFY(CaptureSession(*again.form).fields == kept.fields);
    // What the student does next comes out the same.
    if (!kept.entries.empty()) {
        // Both windows now run "manuell" from their fields. A range restored as a rounded text
        // instead of the exact number would show here as differing samples, even if the restored
        // windows looked alike. The empty lesson is left out, having no run to go on from.
        fx.window->PressManual();
        again.window->PressManual();
        QCOMPARE(again.Errors(), fx.Errors());
        CompareWindows(*fx.form, *again.form);
    }
}

// Each completed command is on disk once the event loop has its turn:
// nothing waits for the end of the program.
void TestSession::keptAsItHappens()
{
    // The folder "daten" does not exist yet, so the first save has to create it.
    const QString file = Path(QStringLiteral("daten/sitzung.json"));
    // The braces hold three things: whether to begin afresh without asking, whether sessions are
    // kept at all, and the file.
    const auto keeper = StartSession(*fx.form, {true, true, file});
    QVERIFY(keeper);
    QVERIFY(!QFileInfo::exists(file)); // nothing until the first command
    const QStringList steps{"auto 1 -13,6", "auto 1 -3,4", "take 1", "earlier", "clear", "auto 2 -54,4"};
    // The two runs give 1 and 2 entries, taking over and switching on earlier curves add none,
    // clearing gives 0 and the run after it 1.
    const int entriesAfter[] = {1, 2, 2, 2, 0, 1};
    for (int i = 0; i < steps.size(); ++i) {
        Play(fx, {steps[i]});
        // The save is queued, not done within the command; this gives it its turn before the file
        // is read.
        QCoreApplication::processEvents();
        const TSessionRead read = ReadSessionJson(Contents(file));
        QVERIFY2(read.session, qPrintable(steps[i]));
        QCOMPARE(read.session->entries.size(), std::size_t(entriesAfter[i]));
        QVERIFY(read.session->fields == CaptureSession(*fx.form).fields);
        QVERIFY(read.session->options == fx.form->Model().Options());
    }
    // Typed but not run: kept when the program ends.
    fx.window->TypeEnergy(QStringLiteral("-54"));
    QCoreApplication::processEvents();
    // Typing alone triggers no save: the file still has the energy of the last run.
    QCOMPARE(ReadSessionJson(Contents(file)).session->fields.energy, QStringLiteral("-54,4"));
    // Writes before it returns, so the file can be read without another turn of the event loop.
    keeper->SaveNow();
    QCOMPARE(ReadSessionJson(Contents(file)).session->fields.energy, QStringLiteral("-54"));
    // The session file is alone in its folder: saving left no temporary file behind.
    QCOMPARE(Entries(Path(QStringLiteral("daten"))), QStringList{"sitzung.json"});
    QCOMPARE(fx.Errors(), QStringList());
}

// A study is written once it has ended; "Fortsetzen" gives the Auswertung
// back as it was, the rows to the bit. A study of a bracket the log no
// longer has is left out.
void TestSession::studiesGoOn()
{
    const QString file = Path(QStringLiteral("sitzung.json"));
    const auto keeper = StartSession(*fx.form, {true, true, file});
    Play(fx, kBracketed);
    TEvaluationPage &page = *fx.form->Evaluation();
    fx.window->OpenEvaluation();
    QCoreApplication::processEvents();
    // 2s is studied first and therefore stands first in the file. The variant below relies on
    // this, since StudyEdited changes the first study.
    for (const char *state : {"2s", "1s"}) {
        SelectState(page, QString::fromLatin1(state));
        QTest::mouseClick(page.StudyButton(), Qt::LeftButton);
        // The study runs on while the window stays in use, so the test waits for its end, at most
        // 60 s; the save follows in the next turn of the event loop.
        QVERIFY(page.WaitForStudy(60000));
        QCoreApplication::processEvents();
        const TSessionRead read = ReadSessionJson(Contents(file));
        QVERIFY(read.session);
        const std::vector<model::StudyResult> &kept = fx.form->Model().Evaluation().ConvergenceStudy().Kept();
        QCOMPARE(read.session->studies.size(), kept.size());
        // Kept() grows by one with each study, so the last in the file must be the one that has
        // just ended.
        QVERIFY(SameStudy(read.session->studies.back(), kept.back()));
    }
    QCOMPARE(fx.Errors(), QStringList());
    const QByteArray bytes = Contents(file);

    // Both variants are written from the bytes saved above, not from the file as the round before
    // left it. The window, its guard and its keeper belong to one round and are gone before the
    // next begins.
    for (const bool gone : {false, true}) {
        // The 2s study as one of 1s between those energies: no such bracket.
        Put(file, gone ? StudyEdited(bytes, [](QJsonObject &o) { o.insert(QStringLiteral("knoten"), 0); }) : bytes);
        WindowFixture next;
        next.SetUp(false);
        const auto tearDown = qScopeGuard([&next] { next.TearDown(); });
        // Asks whether to go on; init has set the answer to 0, "Fortsetzen".
        const auto nextKeeper = StartSession(*next.form, {false, true, file});
        QCoreApplication::processEvents();
        QCOMPARE(next.Errors(), QStringList());
        CompareWindows(*fx.form, *next.form);
        const model::Study &was = fx.form->Model().Evaluation().ConvergenceStudy();
        const model::Study &is = next.form->Model().Evaluation().ConvergenceStudy();
        // Both studies come back from the file as it was, and only 1s from the one where the 2s
        // study no longer fits a bracket.
        QCOMPARE(is.Kept().size(), gone ? std::size_t{1} : std::size_t{2});
        for (const model::StudyResult &r : is.Kept())
            QVERIFY(SameStudy(r, *was.ResultOf(r.bracket)));
        QCOMPARE(is.Status(), model::TStudyStatus::Done);
        // 1s was studied last, so it is the current result in both variants; leaving out 2s must
        // not change that.
        QVERIFY(SameStudy(*is.Result(), *was.Result()));

        TEvaluationPage &nextPage = *next.form->Evaluation();
        next.window->OpenEvaluation();
        QCoreApplication::processEvents();
        // The state is chosen in both pages, because the first window's selection still stands
        // where the previous round or state left it.
        for (const char *state : {"1s", "2s"}) {
            SelectState(page, QString::fromLatin1(state));
            SelectState(nextPage, QString::fromLatin1(state));
            // The bracket itself is still in the table, as the log has its entries; it merely has
            // no study, so the study table stays empty.
            if (gone && state == QLatin1String("2s")) {
                QCOMPARE(nextPage.StudyTable()->model()->rowCount(), 0);
                continue;
            }
            // Without this check two empty pages would pass as equal.
            QVERIFY(nextPage.StudyTable()->model()->rowCount() > 0);
            QCOMPARE(StudyShown(nextPage), StudyShown(page));
        }
    }
}

// A file of the first format, without studies, goes on as it did.
void TestSession::versionOneStillReads()
{
    Play(fx, kBracketed);
    const TSession kept = CaptureSession(*fx.form);
    // The version has to change together with the studies: a file of the current version without
    // "studien" is refused as damaged, as the row "studiesMissing" shows.
    const QByteArray one = Edited(SessionJson(kept), [](QJsonObject &root) {
        root.insert(QStringLiteral("version"), 1);
        root.remove(QStringLiteral("studien"));
    });
    const TSessionRead read = ReadSessionJson(one);
    QVERIFY2(read.session, qPrintable(read.problem.what));
    QVERIFY(read.session->entries == kept.entries);
    QVERIFY(read.session->fields == kept.fields);
    QVERIFY(read.session->studies.empty());
    const QString file = Path(QStringLiteral("sitzung.json"));
    Put(file, one);
    WindowFixture next;
    next.SetUp(false);
    const auto tearDown = qScopeGuard([&next] { next.TearDown(); });
    const auto keeper = StartSession(*next.form, {false, true, file});
    QCOMPARE(next.Errors(), QStringList());
    CompareWindows(*fx.form, *next.form);
    QVERIFY(next.form->Model().Evaluation().ConvergenceStudy().Kept().empty());
}

void TestSession::offeredAtStart_data()
{
    QTest::addColumn<bool>("fresh");
    // The option's index, or no value for a question closed without a choice. That must act like
    // "Neu beginnen".
    QTest::addColumn<std::optional<int>>("answer");
    QTest::addColumn<bool>("restored");
    QTest::newRow("Fortsetzen") << false << std::optional<int>(0) << true;
    QTest::newRow("Neu beginnen") << false << std::optional<int>(1) << false;
    QTest::newRow("Abbrechen") << false << std::optional<int>() << false;
    // The answer 0 would restore the session if the question came up, so a wrongly asked question
    // would show in the log as well as in the count.
    QTest::newRow("--neu") << true << std::optional<int>(0) << false;
}

void TestSession::offeredAtStart()
{
    QFETCH(bool, fresh);
    QFETCH(std::optional<int>, answer);
    QFETCH(bool, restored);
    Play(fx, {"auto 1 -13,6057", "auto 1 -3,4", "auto 1 -1,5"});
    TSession kept = CaptureSession(*fx.form);
    // A fixed time makes the question's wording predictable: 10:14:31 appears as 10:14, and the
    // three runs as "3 Versuche".
    kept.saved = QDateTime(QDate(2026, 12, 26), QTime(10, 14, 31));
    const QString file = Path(QStringLiteral("sitzung.json"));
    const QByteArray bytes = SessionJson(kept);
    Put(file, bytes);

    WindowFixture next;
    next.SetUp(false);
    const auto tearDown = qScopeGuard([&next] { next.TearDown(); });
    choiceAnswer = answer;
    const auto keeper = StartSession(*next.form, {fresh, true, file});
    QCoreApplication::processEvents();
    if (fresh) {
        QCOMPARE(choices.size(), 0);
    } else {
        QCOMPARE(choices.size(), 1);
        QCOMPARE(choices[0].text, QStringLiteral("Die letzte Sitzung fortsetzen? (3 Versuche, zuletzt am 26.12.2026 um 10:14)"));
        QCOMPARE(choices[0].options, (QStringList{"Fortsetzen", "Neu beginnen"}));
    }
    QCOMPARE(next.Errors(), QStringList());
    if (restored)
        CompareWindows(*fx.form, *next.form);
    else
        QVERIFY(next.form->Model().Log().Entries().empty());
    // Restoring writes nothing; declining keeps the old file until the next
    // command is written over it.
    QCOMPARE(Contents(file), bytes);
    // One more run on another element: after restoring it is the 4th entry, 3 + 1, otherwise the
    // first of a new session that replaces the old file.
    next.window->TypeEnergy(QStringLiteral("-54,4"));
    next.window->ChooseElement(1);
    next.window->PressAutomatic();
    QCoreApplication::processEvents();
    QCOMPARE(ReadSessionJson(Contents(file)).session->entries.size(), std::size_t(restored ? 4 : 1));
}

void TestSession::schoolKey()
{
    const QString conf = Path(QStringLiteral("etc/de.wasserstoff_lehre.wasserstoff/schule.conf"));
    QVERIFY(QDir().mkpath(QFileInfo(conf).absolutePath()));
    const QStringList dirs{Path(QStringLiteral("etc"))};
    // With no settings file in the folder the session is kept; switching it off takes an explicit
    // entry.
    QVERIFY(ReadSchoolSettings(dirs).keepSession);
    // "aus" and "nein" both switch it off, and section and key are found in capitals or small
    // letters.
    for (const char *text : {"[Sitzung]\nMerken=aus\n", "[sitzung]\nmerken=nein\n"}) {
        Put(conf, text);
        QVERIFY2(!ReadSchoolSettings(dirs).keepSession, text);
    }
    Put(conf, "[Sitzung]\nMerken=ja\n[Auswertung]\nExakteWerte=aus\n");
    // The two keys are independent: "ja" for the session stands beside "aus" for the exact values.
    QVERIFY(ReadSchoolSettings(dirs).keepSession);
    QVERIFY(!ReadSchoolSettings(dirs).exactValues);

    // Off: nothing is asked, nothing written, a kept file stays untouched.
    const QString file = Path(QStringLiteral("sitzung.json"));
    Play(fx, {"auto 1 -13,6"});
    const QByteArray bytes = SessionJson(CaptureSession(*fx.form));
    Put(file, bytes);
    // With the second flag off there is no keeper, so the run that follows has nothing that could
    // write it.
    QVERIFY(!StartSession(*fx.form, {false, false, file}));
    Play(fx, {"auto 1 -3,4"});
    QCoreApplication::processEvents();
    QCOMPARE(choices.size(), 0);
    QCOMPARE(Contents(file), bytes);
}

// One fault for each stage of a save: opening, writing, and putting the finished file in place.
// The reason comes from strerror, as its wording depends on the system and its language.
void TestSession::saveFaults_data()
{
    QTest::addColumn<vcl::TFileStep>("step");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");
    QTest::newRow("noSpace") << vcl::TFileStep::Write << ENOSPC << QString::fromLocal8Bit(std::strerror(ENOSPC));
    QTest::newRow("readOnlyFolder") << vcl::TFileStep::Open << EACCES << QString::fromLocal8Bit(std::strerror(EACCES));
    QTest::newRow("renameFails") << vcl::TFileStep::Commit << EXDEV << QString::fromLocal8Bit(std::strerror(EXDEV));
}

void TestSession::saveFaults()
{
    QFETCH(vcl::TFileStep, step);
    QFETCH(int, error);
    QFETCH(QString, reason);
    const QString file = Path(QStringLiteral("sitzung.json"));
    const auto keeper = StartSession(*fx.form, {true, true, file});
    Play(fx, {"auto 1 -13,6"});
    QCoreApplication::processEvents();
    // A good file must exist first, since the test is about what a failing save does to it.
    const QByteArray before = Contents(file);
    QVERIFY(!before.isEmpty());

    // The fault stays in force until it is taken back, so it meets both runs and the SaveNow
    // below.
    vcl::SetFileFault(vcl::TFileFault{step, 40, error});
    for (const char *energy : {"-3,4", "-1,5"}) {
        Play(fx, {QStringLiteral("auto 1 ") + QLatin1String(energy)});
        QCoreApplication::processEvents();
    }
    keeper->SaveNow();
    QCOMPARE(Contents(file), before);
    QCOMPARE(Entries(dir->path()), QStringList{"sitzung.json"});
    // Several saves failed but one message came: the student isn't stopped after each run by the
    // same fault.
    QCOMPARE(fx.Errors().size(), 1);
    const QString message = fx.Errors().front();
    QVERIFY2(message.contains(QStringLiteral("Die Sitzung kann nicht gesichert werden")), qPrintable(message));
    QVERIFY2(message.contains(QDir::toNativeSeparators(file)) && message.contains(reason), qPrintable(message));
    // The runs themselves are unaffected: 1 before the fault and 2 during it are in the log,
    // though not on disk.
    QCOMPARE(fx.form->Model().Log().Entries().size(), std::size_t(3));

    // Once writing works again, the next command brings it all up to date.
    vcl::SetFileFault(std::nullopt);
    Play(fx, {"auto 1 -0,85"});
    QCoreApplication::processEvents();
    // The save writes the whole session, not just the newest entry, so the two runs missed before
    // are in it: 1 + 2 + 1 = 4.
    QCOMPARE(ReadSessionJson(Contents(file)).session->entries.size(), std::size_t(4));
    QCOMPARE(fx.Errors().size(), 1);
}

// Starts from sessions that are valid and puts one fault into each copy, so a refusal can be put
// down to that fault. Newer files are set aside as ".neuer", damaged ones as ".defekt".
void TestSession::badSessionFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("aside"); // suffix it is kept under; empty: left where it is
    QTest::addColumn<QString>("says");

    TSession s;
    s.saved = QDateTime(QDate(2026, 12, 26), QTime(10, 14));
    s.fields = {1, "-13,6", "", "", "", 100000, false, 11, false};
    s.entries = {{model::TTrialCommand::Automatic, 1, "-13,6", "", "", "", 100000, 1e-10L}};
    const QByteArray good = SessionJson(s);
    QByteArray future = good;
    // The replacement depends on how SessionJson spaces the key and the number. If that layout
    // changes, replace finds nothing and the row tests a valid file instead; the same goes for the
    // two edits below.
    future.replace("\"version\": " + QByteArray::number(kSessionVersion), "\"version\": 7");
    QByteArray badNumber = good;
    badNumber.replace("\"energie\": \"-13,6\"", "\"energie\": \"-13,6,1\"");
    QByteArray badElement = good;
    badElement.replace("\"element\": 1,", "\"element\": 9,");
    // Pseudo-random but the same in each run: 0, 239, 222 and so on. As 7919 is odd, 256 bytes in
    // a row contain every byte value once.
    QByteArray junk(4096, '\0');
    for (int i = 0; i < junk.size(); ++i)
        junk[i] = char((i * 7919) % 256);
    model::StudyResult study;
    study.bracket = {1, "H", 0, 1, -14, -13, "-14", "-13"};
    study.input = {1, -14, -13, 3.9e-10L, 0.56419L, -1.06616e10L};
    // Two rows, because rowEdited changes the second; that is why the messages expected below
    // speak of "Zeile 2".
    study.rows = {{1000, 3.9e-10L, true, -13.59L, 40}, {1000, 7.8e-10L, false, 0, 0}};
    study.exact = -13.6057L;
    study.elapsedMs = 1234;
    s.studies = {study};
    const QByteArray withStudy = SessionJson(s);
    // Shows that the study is readable before it is edited. Otherwise the rows below could be
    // refused for a mistake in this sample.
    QVERIFY(ReadSessionJson(withStudy).session);
    const auto rowEdited = [&withStudy](const char *key, const QJsonValue &v) {
        return StudyEdited(withStudy, [key, v](QJsonObject &o) {
            QJsonArray rows = o.value(QStringLiteral("zeilen")).toArray();
            QJsonObject row = rows.at(1).toObject();
            row.insert(QLatin1String(key), v);
            rows.replace(1, row);
            o.insert(QStringLiteral("zeilen"), rows);
        });
    };

    QTest::newRow("empty") << QByteArray() << ".defekt" << "beschädigt";
    QTest::newRow("cutInTheMiddle") << good.left(good.size() / 2) << ".defekt" << "beschädigt";
    QTest::newRow("notAnObject") << QByteArray("[1, 2]") << ".defekt" << "kein JSON-Objekt";
    QTest::newRow("noVersion") << QByteArray("{\"protokoll\": []}") << ".defekt" << "Versionsnummer";
    QTest::newRow("futureVersion") << future << ".neuer" << "neueren Version";
    QTest::newRow("numberNoLocaleReads") << badNumber << ".defekt" << "keine Zahl";
    QTest::newRow("noSuchElement") << badElement << ".defekt" << "element";
    QTest::newRow("binaryJunk") << junk << ".defekt" << "beschädigt";
    QTest::newRow("studiesNoList") << Edited(withStudy, [](QJsonObject &o) { o.insert(QStringLiteral("studien"), 3); })
                                   << ".defekt" << "studien";
    QTest::newRow("studiesMissing") << Edited(withStudy, [](QJsonObject &o) { o.remove(QStringLiteral("studien")); })
                                    << ".defekt" << "studien";
    QTest::newRow("studyNoObject") << Edited(withStudy, [](QJsonObject &o) { o.insert(QStringLiteral("studien"), QJsonArray{7}); })
                                   << ".defekt" << "Studie 1";
    QTest::newRow("studyEnergyNoNumber") << StudyEdited(withStudy, [](QJsonObject &o) { o.insert(QStringLiteral("unten"), "-14,0,1"); })
                                         << ".defekt" << "Studie 1: „unten“ ist keine Zahl";
    // Too large even for an extended long double, so reading it gives infinity, which must not
    // pass as a number.
    QTest::newRow("studyExactInfinite") << StudyEdited(withStudy, [](QJsonObject &o) { o.insert(QStringLiteral("exakt"), "1e99999"); })
                                        << ".defekt" << "„exakt“ ist keine Zahl";
    QTest::newRow("studyDurationNegative") << StudyEdited(withStudy, [](QJsonObject &o) { o.insert(QStringLiteral("dauerMs"), -1); })
                                           << ".defekt" << "dauerMs";
    // A default QJsonValue is null: the key is still there, but null is reported as missing.
    QTest::newRow("studyRowCut") << rowEdited("energie", QJsonValue()) << ".defekt" << "Studie 1, Zeile 2: „energie“ fehlt";
    // One above the highest value allowed, 100.
    QTest::newRow("studyRowHalvings") << rowEdited("halbierungen", 101) << ".defekt" << "Zeile 2: „halbierungen“ liegt nicht zwischen 0 und 100";
    QTest::newRow("studyTooManyRows") << StudyEdited(withStudy, [](QJsonObject &o) {
        QJsonArray rows = o.value(QStringLiteral("zeilen")).toArray();
        // Copies of the first row bring the two rows up to nine, one more than the eight allowed.
        while (rows.size() < 9)
            rows.append(rows.at(0));
        o.insert(QStringLiteral("zeilen"), rows);
    }) << ".defekt" << "9 Zeilen, höchstens 8";
    // Five MiB of blanks are no JSON either, but the message has to name the size.
    QTest::newRow("tooLarge") << QByteArray(5 * 1024 * 1024, ' ') << ".defekt" << "zu groß";
}

// The file is renamed, not deleted or copied: nothing remains under the old name, and the new one
// has the same bytes. The message names both paths, so the student can find the file again. No
// question is asked, as there is nothing to go on with.
void TestSession::badSessionFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, aside);
    QFETCH(QString, says);
    const QString file = Path(QStringLiteral("sitzung.json"));
    Put(file, bytes);
    const auto keeper = StartSession(*fx.form, {false, true, file});
    QCOMPARE(choices.size(), 0);
    QCOMPARE(fx.Errors().size(), 1);
    const QString message = fx.Errors().front();
    QVERIFY2(message.contains(QDir::toNativeSeparators(file)) && message.contains(says), qPrintable(message));
    QVERIFY(fx.form->Model().Log().Entries().empty());
    QVERIFY(!QFileInfo::exists(file));
    QCOMPARE(Contents(file + aside), bytes);
    QVERIFY2(message.contains(QDir::toNativeSeparators(file + aside)), qPrintable(message));
}

void TestSession::logCsvOpensAgain_data()
{
    QTest::addColumn<char>("separator");
    QTest::addColumn<bool>("bom");
    QTest::addColumn<QStringList>("lesson");
    // Six steps but five entries, since "take 2" only fills the fields. The manual run after it
    // uses a range taken over, the last one a range typed in.
    const QStringList lesson{"auto 1 -13,6", "auto 1 -4,4", "take 2", "manual -4,3 - 100000", "auto 3 -30,6",
                             "manual -30,5 250 50000"};
    QTest::newRow("German") << ',' << true << lesson;
    QTest::newRow("English") << '.' << true << lesson;
    QTest::newRow("withoutMark") << ',' << false << lesson;
}

// Saved with "Als CSV speichern …", opened in a fresh window: the same
// entries, to the bit, and the same plots; then opened once more, added.
void TestSession::logCsvOpensAgain()
{
    QFETCH(char, separator);
    QFETCH(bool, bom);
    QFETCH(QStringList, lesson);
    fx.TearDown();
    fx.SetUp(false, separator);
    Play(fx, lesson);
    QCOMPARE(fx.Errors(), QStringList());
    const QString file = Path(QStringLiteral("Protokoll.csv"));
    // The path that the save dialog answers with when the button is clicked.
    fx.dialogAnswer = file;
    fx.window->Log().ClickSave();
    QByteArray bytes = Contents(file);
    QVERIFY(bytes.startsWith(kUtf8Bom));
    // The mark is the first three bytes of the file; without them the same text must open as well.
    if (!bom)
        Put(file, bytes.mid(3));

    WindowFixture fresh;
    fresh.SetUp(false, separator);
    const auto tearDown = qScopeGuard([&fresh] { fresh.TearDown(); });
    // Has to come before the click: it ties the log's open button to reading a file.
    ConnectLogOpening(*fresh.form);
    QList<vcl::TOpenDialogRequest> asked;
    vcl::SetOpenDialogResponder([&](const vcl::TOpenDialogRequest &r) {
        asked << r;
        return std::optional<QString>(file);
    });
    fresh.window->Log().ClickOpen();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(choices.size(), 0); // nothing to replace yet
    QCOMPARE(fresh.Errors(), QStringList());
    CompareWindows(*fx.form, *fresh.form);
    QCOMPARE(Contents(file), bom ? bytes : bytes.mid(3)); // the file stays what it is

    // Once more: "Anhängen" follows the entries, "Ersetzen" starts over.
    choiceAnswer = 1;
    fresh.window->Log().ClickOpen();
    QCOMPARE(choices.size(), 1);
    QCOMPARE(choices[0].options, (QStringList{"Ersetzen", "Anhängen"}));
    // Appending doubles the log: 2 * (6 - 1) = 10 entries.
    QCOMPARE(fresh.form->Model().Log().Entries().size(), 2 * std::size_t(lesson.size() - 1));
    choiceAnswer = 0;
    fresh.window->Log().ClickOpen();
    // "Ersetzen" must drop the ten entries and end where the first opening did, with nothing left
    // of the appended ones.
    CompareWindows(*fx.form, *fresh.form);
    QCOMPARE(fresh.Errors(), QStringList());
}

// The fourth pairing, German read in German, is covered by logCsvOpensAgain.
void TestSession::logCsvInEitherLanguage_data()
{
    QTest::addColumn<bool>("writtenInEnglish");
    QTest::addColumn<bool>("readInEnglish");
    QTest::newRow("germanInEnglish") << false << true;
    QTest::newRow("englishInGerman") << true << false;
    QTest::newRow("englishInEnglish") << true << true;
}

// The CSV file has the headings and commands of the language it was saved
// in, and opens in either language with the same entries.
void TestSession::logCsvInEitherLanguage()
{
    QFETCH(bool, writtenInEnglish);
    QFETCH(bool, readInEnglish);
    const auto language = [](bool english) { return english ? TLanguage::English : TLanguage::German; };
    const QString file = Path(QStringLiteral("Protokoll.csv"));
    // The window from init is closed before the texts are exchanged, and SetUp opens a new one
    // under the language of this row.
    fx.TearDown();
    std::optional<TProgramTexts> texts;
    texts.emplace(language(writtenInEnglish));
    fx.SetUp(false);
    Play(fx, {"auto 1 -13,6", "manual -13,5 - 50000"});
    QCOMPARE(fx.Errors(), QStringList());
    fx.dialogAnswer = file;
    fx.form->TrialLog()->SaveButton()->click();
    const QString csv = QString::fromUtf8(Contents(file));
    const QStringList lines = csv.split(QLatin1Char('\n'));
    QVERIFY2(lines.first().contains(writtenInEnglish ? "No.;Command;Element;Energy in eV;Steps" : "Nr.;Befehl;Element;Energie in eV;Schrittzahl"),
             qPrintable(lines.first()));
    QVERIFY2(lines.value(1).contains(writtenInEnglish ? ";manual;" : ";manuell;"), qPrintable(lines.value(1)));

    // The first language ends before the second begins; the window opened next takes its texts
    // from the new one.
    texts.reset();
    texts.emplace(language(readInEnglish));
    WindowFixture fresh;
    fresh.SetUp(false);
    const auto tearDown = qScopeGuard([&fresh] { fresh.TearDown(); });
    ConnectLogOpening(*fresh.form);
    vcl::SetOpenDialogResponder([&](const vcl::TOpenDialogRequest &) { return std::optional<QString>(file); });
    fresh.form->TrialLog()->OpenButton()->click();
    QCOMPARE(fresh.Errors(), QStringList());
    // In two of the three rows the windows were opened in different languages, so commands,
    // elements and pictures must compare equal whatever the language.
    CompareWindows(*fx.form, *fresh.form);
}

void TestSession::badLogCsvFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("says");

    const QByteArray heading = "Nr.;Befehl;Element;Energie in eV;Schrittzahl;xmax in pm;Psi;Psi';Knoten;Psi am Ende;"
                               "Ende;W am Ende;W Ende / W max;Maxima von W\n";
    const QByteArray row = "1;automatisch;H;-13,6;100000;211,670896087459;1,00000E+00;-1,00000E+00;0;+;klingt ab;"
                           "1,2E-12;3,4E-11;\"52,92 pm\"\n";
    // A saved log goes on after its entries with an empty line and the section on eigenvalues. A
    // file that ends before it counts as cut off, as the row "cutAfterARow" shows.
    const QByteArray tail = "\nNoch kein Eigenwert eingegrenzt.\n";
    QByteArray huge = heading;
    huge.reserve(26 * 1000000);
    // About 24 MB of lines of 24 bytes each. They also have too few columns, so the expected "zu
    // groß" shows that the size is checked before the lines.
    for (int i = 0; i < 1000000; ++i)
        huge += "1;automatisch;H;-13,6;1\n";
    // Gives 0, 131, 6 and so on. A byte of 131 cannot begin a character in UTF-8, so this is
    // refused as no text before a heading is looked for.
    QByteArray junk(2048, '\0');
    for (int i = 0; i < junk.size(); ++i)
        junk[i] = char((i * 131) % 256);
    QByteArray tabs = heading;
    tabs.replace(';', '\t');

    QTest::newRow("empty") << QByteArray() << "leer";
    QTest::newRow("onlyTheMark") << QByteArray(kUtf8Bom) << "leer";
    QTest::newRow("wrongHeading") << QByteArray("r in pm;W(r)\n0;0\n") << "Überschrift";
    QTest::newRow("wrongSeparator") << tabs + row + tail << "Überschrift";
    QTest::newRow("cutInTheMiddleOfALine") << heading + row.left(60) << "Zeile 2";
    // Without its last six bytes the row ends in an opened quote, "52,9 with no closing mark, so
    // the field never ends.
    QTest::newRow("cutInAQuote") << heading + row.left(row.size() - 6) << "abgeschnitten";
    QTest::newRow("cutAfterARow") << heading + row << "abgeschnitten";
    // The row is copied first because replace changes the array it is called on, and the rows
    // below still need the good one.
    QTest::newRow("numberNoLocaleReads") << heading + QByteArray(row).replace("-13,6", "-13,6,0") + tail << "keine Zahl";
    QTest::newRow("unknownCommand") << heading + QByteArray(row).replace("automatisch", "zufällig") + tail << "Befehl";
    QTest::newRow("unknownElement") << heading + QByteArray(row).replace(";H;", ";Xe;") + tail << "Element";
    QTest::newRow("noEntries") << heading + tail << "keine Einträge";
    QTest::newRow("millionLines") << huge << "zu groß";
    QTest::newRow("binaryJunk") << junk << "kein Text";
}

void TestSession::badLogCsvFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, says);
    // With an entry in the log a good file would raise the question "Ersetzen" or "Anhängen". That
    // none comes shows the file is read and refused before the student is asked.
    Play(fx, {"auto 1 -13,6057"});
    // A copy, so that the comparison at the end is not made between the log and itself.
    const std::vector<model::TrialEntry> before = fx.form->Model().Log().Entries();
    const QString file = Path(QStringLiteral("kaputt.csv"));
    Put(file, bytes);
    OpenLogCsv(*fx.form, file);
    QCOMPARE(choices.size(), 0);
    QCOMPARE(fx.Errors().size(), 1);
    const QString message = fx.Errors().front();
    QVERIFY2(message.contains(QDir::toNativeSeparators(file)) && message.contains(says), qPrintable(message));
    CompareEntries(before, fx.form->Model().Log().Entries());
    // Unlike a damaged session file, which is moved aside, a file the student chose stays where it
    // is, unchanged.
    QCOMPARE(Contents(file), bytes);
}

QTEST_MAIN(TestSession)
#include "tst_session.moc"
