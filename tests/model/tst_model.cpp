// The calculation without any window: commands from field texts to samples,
// windows and log entries, the errors with the field they concern, taking
// over an entry, clearing the log and the change notice.
#include <model/Calculation.h>

#include <rtl/SysUtils.h>

#include <QCryptographicHash>
#include <QTest>

#include <cstring>

Q_DECLARE_METATYPE(model::TField)

namespace {

// The 80 value bits of each sample, as the pins take them.
QString SampleDigest(const rtl::SampleBuffer &samples)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const long double v : samples.Samples()) {
        char bytes[10];
        std::memcpy(bytes, &v, 10);
        h.addData(QByteArrayView(bytes, 10));
    }
    return QString::fromLatin1(h.result().toHex().left(16));
}

// A command as a row: "auto" with element and energy, or "manual" after an
// "automatisch" at the ground state, with energy, range, psi(0) and steps
// (psi'(0) stays the estimate's).
struct Command {
    QString kind;
    int z;
    QString energy, range, psi0;
    int steps;
};

// The window's side of a command as a test sees it: each step it is shown,
// in order, with the texts written back.
class Steps : public model::CommandView {
public:
    QStringList seen;
    QString failAt; // a step that raises, as a drawing can
    void FieldRead(model::TField field, const std::string &text) override
    {
        static const char *names[] = {"energy", "range", "psi0", "dpsi0", "steps"};
        Step(QStringLiteral("%1 %2").arg(QLatin1String(names[int(field)]), QString::fromStdString(text)));
    }
    void Estimated(const model::Inputs &in) override
    {
        Step(QStringLiteral("estimated %1 %2 %3 %4")
                 .arg(QString::fromStdString(in.rangeText), QString::fromStdString(in.psi0Text),
                      QString::fromStdString(in.dpsi0Text))
                 .arg(in.steps));
    }
    void Ran(model::TTrialCommand command) override
    {
        Step(command == model::TTrialCommand::Automatic ? QStringLiteral("ran auto") : QStringLiteral("ran manual"));
    }

private:
    void Step(const QString &step)
    {
        seen << step;
        if (!failAt.isEmpty() && step.startsWith(failAt))
            throw rtl::EMathError("Ungültige Gleitkommaoperation");
    }
};

// "manuell" needs the fields "automatisch" fills, as in the window.
void Prepare(model::Calculation &c, const Command &cmd)
{
    c.SelectElement(cmd.z);
    if (cmd.kind == QLatin1String("manual"))
        c.Automatic("-13,6057");
}

void Run(model::Calculation &c, const Command &cmd, model::CommandView &view)
{
    if (cmd.kind == QLatin1String("auto")) {
        model::CommandInput in;
        in.energyText = cmd.energy.toStdString();
        c.Automatic(in, view);
        return;
    }
    c.Manual({cmd.energy.toStdString(), cmd.range.toStdString(), cmd.psi0.toStdString(), c.LastInputs().dpsi0Text,
              cmd.steps},
             view);
}

} // namespace

class TestModel : public QObject {
    Q_OBJECT
private slots:
    void init() { rtl::SetDecimalSeparator(','); }
    void startsAsANewPlot();
    void commands_data();
    void commands();
    void errors_data();
    void errors();
    void stepsInOrder_data();
    void stepsInOrder();
    void takeOver();
    void clearLogAndNotice();
    void earlierCurves();
};

void TestModel::startsAsANewPlot()
{
    const model::Calculation c;
    for (const auto q : {model::TQuantity::Probability, model::TQuantity::Psi}) {
        QCOMPARE(c.Samples(q).Count(), 100000);
        QVERIFY(std::all_of(c.Samples(q).Samples().begin(), c.Samples(q).Samples().end(),
                            [](long double v) { return v == 0; }));
        QCOMPARE(c.Window(q), (model::PlotWindow{-1, 1, -1, 1}));
    }
    QVERIFY(c.Log().Entries().empty());
    QVERIFY(!c.LastAnalysis());
}

// The sample digests are those the window's pins hold for the same runs.
void TestModel::commands_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("wSamples");
    QTest::addColumn<QString>("psiSamples");
    QTest::addColumn<QStringList>("texts"); // energy, range, psi(0), psi'(0) as logged
    QTest::addColumn<int>("nodes");

    QTest::newRow("H_1s") << Command{"auto", 1, "-13.6057 ", {}, {}, 0} << "d459ad145c66af96"
                          << "2d9e29ffa7491d5a" << QStringList{"-13,6057", "390", "5,64190E-01", "-1,06616E+10"} << 0;
    QTest::newRow("H_2s") << Command{"auto", 1, "-3,4014", {}, {}, 0} << "717c7f73c8b28bcc"
                          << "55b865ac0c4c0ac7" << QStringList{"-3,4014", "1040", "1,99470E-01", "-3,76944E+09"} << 1;
    QTest::newRow("He_1s") << Command{"auto", 2, "-54,4228", {}, {}, 0} << "0e4c31afddd43fef"
                           << "7176ad33f81d7632" << QStringList{"-54,4228", "260", "9,48850E-01", "-3,58613E+10"} << 0;
    QTest::newRow("negative_psi") << Command{"manual", 1, "-13,6057", " 390", "-5.64190E-01", 100000}
                                  << "e0e660a2dc6eee5e"
                                  << "5ae586096c9588f0"
                                  << QStringList{"-13,6057", "390", "-5,64190E-01", "-1,06616E+10"} << 0;
    QTest::newRow("many_maxima") << Command{"manual", 1, "100000", "2000", "5,64190E-01", 100000} << "7536b4b6bea421e0"
                                 << "299e02cb50805f8f" << QStringList{"100000", "2000", "5,64190E-01", "-1,06616E+10"}
                                 << -1;
}

void TestModel::commands()
{
    QFETCH(Command, command);
    QFETCH(QString, wSamples);
    QFETCH(QString, psiSamples);
    QFETCH(QStringList, texts);
    QFETCH(int, nodes);

    model::Calculation c;
    Prepare(c, command);
    std::vector<unsigned> notices;
    c.Subscribe([&notices](unsigned changes) { notices.push_back(changes); });
    Steps steps;
    Run(c, command, steps);
    // One notice, at the end.
    QCOMPARE(notices, (std::vector<unsigned>{model::TChange::Inputs | model::TChange::Run | model::TChange::Log}));
    using model::TQuantity;
    QCOMPARE(SampleDigest(c.Samples(TQuantity::Probability)), wSamples);
    QCOMPARE(SampleDigest(c.Samples(TQuantity::Psi)), psiSamples);

    const model::Inputs &in = c.LastInputs();
    const long double xmax = in.xmax;
    QCOMPARE(c.Window(TQuantity::Probability), (model::PlotWindow{(-xmax) / 20, xmax, -1.0L / 110.0L, 0.11L}));
    const model::PlotWindow psi = c.Window(TQuantity::Psi);
    QCOMPARE(psi.xMin, (-xmax) / 20);
    QCOMPARE(psi.xMax, xmax);
    // Below the axis: the lowest sample when psi goes negative, else an
    // eleventh of the highest (sign of the expected value only).
    const auto samples = c.Samples(TQuantity::Psi).Samples();
    const long double lo = *std::min_element(samples.begin(), samples.end());
    const long double hi = *std::max_element(samples.begin(), samples.end());
    QCOMPARE(psi.yMin, lo < 0 ? lo : (-hi) / 11);
    QCOMPARE(psi.yMax, hi > 0 ? hi : 0.0L);

    const model::TrialEntry &e = c.Log().Entries().back();
    QCOMPARE(e.number, int(c.Log().Entries().size()));
    QCOMPARE(e.command, command.kind == "auto" ? model::TTrialCommand::Automatic : model::TTrialCommand::Manual);
    QCOMPARE(e.z, command.z);
    QCOMPARE(e.element, model::ElementName(command.z));
    QCOMPARE(e.steps, c.Samples(TQuantity::Probability).Count());
    QCOMPARE((QStringList{QString::fromStdString(e.energyText), QString::fromStdString(e.rangeText),
                          QString::fromStdString(e.psi0Text), QString::fromStdString(e.dpsi0Text)}),
             texts);
    QVERIFY(c.LastAnalysis());
    if (nodes >= 0)
        QCOMPARE(c.LastAnalysis()->nodes, nodes);
    QCOMPARE(c.Earlier().Runs(), c.Log().Entries().size());
}

// Each rejected input names its field and leaves log and samples alone;
// only a fault inside the run keeps what it had written. The texts read
// before the fault are shown, and the command still tells its one notice.
void TestModel::errors_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<model::TField>("field");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("energy_text") << Command{"auto", 1, "-13,6x", {}, {}, 0} << model::TField::Energy << QStringList{};
    QTest::newRow("energy_zero") << Command{"auto", 1, "0", {}, {}, 0} << model::TField::Energy
                                 << QStringList{"energy 0"};
    QTest::newRow("energy_manual") << Command{"manual", 1, "", "390", "1", 100} << model::TField::Energy
                                   << QStringList{};
    QTest::newRow("range") << Command{"manual", 1, "-13.6", " 3 90", "1", 100} << model::TField::Range
                           << QStringList{"energy -13,6", "range 3 90"};
    QTest::newRow("psi0") << Command{"manual", 1, "-13,6", "390", "eins", 100} << model::TField::Psi0
                          << QStringList{"energy -13,6", "range 390"};
    QTest::newRow("steps") << Command{"manual", 1, "-13,6", "390", "1", 0} << model::TField::Steps
                           << QStringList{"energy -13,6", "range 390", "psi0 1", "dpsi0 -1,06616E+10"};
}

void TestModel::errors()
{
    QFETCH(Command, command);
    QFETCH(model::TField, field);
    QFETCH(QStringList, shown);

    model::Calculation c;
    Prepare(c, command);
    const QString before = SampleDigest(c.Samples(model::TQuantity::Psi));
    const std::size_t logged = c.Log().Entries().size();
    int notices = 0;
    c.Subscribe([&notices](unsigned) { ++notices; });
    Steps steps;
    try {
        Run(c, command, steps);
        QFAIL("no error");
    } catch (const model::InputError &e) {
        QCOMPARE(e.Field(), field);
    }
    QCOMPARE(steps.seen, shown);
    QCOMPARE(notices, shown.isEmpty() ? 0 : 1);
    QCOMPARE(c.Log().Entries().size(), logged);
    QCOMPARE(SampleDigest(c.Samples(model::TQuantity::Psi)), before);
}

// The window is shown each step as the command reaches it; a fault in
// showing the run (a drawing that fails) ends the command before the log.
void TestModel::stepsInOrder_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("failAt");
    QTest::addColumn<QStringList>("seen");
    QTest::addColumn<int>("logged");
    const QStringList automatic{"energy -13,6057", "estimated 390 5,64190E-01 -1,06616E+10 100000",
                                "psi0 5,64190E-01", "dpsi0 -1,06616E+10", "ran auto"};
    QTest::newRow("automatic") << Command{"auto", 1, " -13.6057", {}, {}, 0} << QString() << automatic << 1;
    QTest::newRow("automaticDrawingFails") << Command{"auto", 1, "-13,6057", {}, {}, 0} << "ran " << automatic << 0;
    QTest::newRow("estimateShownFails") << Command{"auto", 1, "-13,6057", {}, {}, 0} << "estimated"
                                        << automatic.mid(0, 2) << 0;
    const QStringList manual{"energy -13,6057", "range 390", "psi0 5,64190E-01", "dpsi0 -1,06616E+10",
                             "ran manual"};
    QTest::newRow("manual") << Command{"manual", 1, "-13,6057", "390", "5.64190E-01", 1000} << QString() << manual
                            << 2;
    QTest::newRow("manualDrawingFails") << Command{"manual", 1, "-13,6057", "390", "5,64190E-01", 1000} << "ran "
                                        << manual << 1;
}

void TestModel::stepsInOrder()
{
    QFETCH(Command, command);
    QFETCH(QString, failAt);
    QFETCH(QStringList, seen);
    QFETCH(int, logged);

    model::Calculation c;
    Prepare(c, command);
    int notices = 0;
    c.Subscribe([&notices](unsigned) { ++notices; });
    Steps steps;
    steps.failAt = failAt;
    try {
        Run(c, command, steps);
        QVERIFY(failAt.isEmpty());
    } catch (const rtl::EMathError &) {
        QVERIFY(!failAt.isEmpty());
    }
    QCOMPARE(steps.seen, seen);
    QCOMPARE(notices, 1);
    QCOMPARE(int(c.Log().Entries().size()), logged);
}

// "Übernehmen" gives back every field of the entry; "manuell" then runs the
// entry's range to the bit, also where an estimated range is another real
// than its text read back (-4,4 eV: 7 x 130 pm, shown as "910"), until the
// range is typed anew.
void TestModel::takeOver()
{
    model::Calculation c;
    c.Automatic("-4,4");
    const long double estimated = c.Window(model::TQuantity::Psi).xMax;
    c.SelectElement(2);
    c.Manual({"-13,5", "400", "0,5", "-1E10", 2000});
    QVERIFY(!c.TakeOver(3));
    const std::optional<model::TakenOver> automatic = c.TakeOver(1);
    QVERIFY(automatic);
    QCOMPARE(automatic->z, 1);
    QCOMPARE(c.Element(), 1); // taking over selects the entry's element
    QCOMPARE(automatic->energyText, std::string("-4,4"));
    QCOMPARE(automatic->rangeText, std::string("910"));
    QCOMPARE(automatic->psi0Text, c.Log().Entries().front().psi0Text);
    QCOMPARE(automatic->steps, 100000);
    const auto again = [&] {
        c.Manual({automatic->energyText, automatic->rangeText, automatic->psi0Text, automatic->dpsi0Text,
                  automatic->steps});
        return c.Window(model::TQuantity::Psi).xMax == estimated && c.Log().Entries().back().xmax == estimated;
    };
    QVERIFY(again());
    c.ForgetTakenOverRange();
    QVERIFY(!again());

    const std::optional<model::TakenOver> manual = c.TakeOver(2);
    QVERIFY(manual);
    QCOMPARE(manual->z, 2);
    QCOMPARE(manual->rangeText, std::string("400"));
    QCOMPARE(manual->psi0Text, std::string("0,5"));
    QCOMPARE(manual->dpsi0Text, std::string("-1E10"));
    QCOMPARE(manual->steps, 2000);
}

void TestModel::clearLogAndNotice()
{
    model::Calculation c;
    std::vector<unsigned> seen;
    const int id = c.Subscribe([&seen](unsigned changes) { seen.push_back(changes); });
    c.Automatic("-13,6057");
    c.ClearLog();
    QVERIFY(c.Log().Entries().empty());
    QCOMPARE(c.Earlier().Runs(), std::size_t{0});
    QVERIFY(c.LastAnalysis()); // the run itself stays
    QCOMPARE(seen.back(), unsigned(model::TChange::Log));
    c.Automatic("-13,6057");
    QCOMPARE(c.Log().Entries().front().number, 1); // numbering starts again
    const std::size_t calls = seen.size();
    c.Unsubscribe(id);
    c.SetYMax(1);
    QCOMPARE(seen.size(), calls);
    QCOMPARE(c.Window(model::TQuantity::Psi).yMax, 1.0L);
}

// The grey curves under the current one: that element's earlier runs, the
// current curve itself left out, at most five.
void TestModel::earlierCurves()
{
    model::Calculation c;
    using model::TQuantity;
    QVERIFY(c.EarlierCurves(TQuantity::Probability, 1).empty());
    for (const char *e : {"-14", "-13", "-12"})
        c.Automatic(e);
    c.SelectElement(2);
    c.Automatic("-54,4228");
    c.SelectElement(1);
    // The shown curve is helium's: no earlier helium run.
    QVERIFY(c.EarlierCurves(TQuantity::Psi, 1).empty());
    c.Automatic("-11");
    QCOMPARE(c.EarlierCurves(TQuantity::Probability, 1).size(), std::size_t{3});
    for (const char *e : {"-10", "-9", "-8", "-7"})
        c.Automatic(e);
    const auto shown = c.EarlierCurves(TQuantity::Probability, 1);
    QCOMPARE(shown.size(), model::EarlierRuns::kShown);
    // Oldest first: the last one drawn is the run just before the current.
    QVERIFY(!shown.back().sketch->Matches(c.Samples(TQuantity::Probability).Samples(), c.LastInputs().xmax));
    QCOMPARE(*shown.back().label, std::string("-8 eV"));
    QCOMPARE(*shown.front().label, std::string("-12 eV"));
}

QTEST_APPLESS_MAIN(TestModel)
#include "tst_model.moc"
