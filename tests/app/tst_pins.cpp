// Digests of what the program draws and computes, taken from the code as it
// stood before any rework of the canvas, the plot or the integrator (the psi
// plots since then start at psi(0)). A
// change that moves one pixel or one bit of a sample fails here; a change
// that is meant to do so updates the digest in the same commit and says why.
#include "WindowFixture.h"

#include <export/PictureExport.h>

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>

namespace {

// Rows without their padding, so only pixels count.
QByteArray BitmapDigest(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (int y = 0; y < rgb.height(); ++y)
        h.addData(QByteArrayView(reinterpret_cast<const char *>(rgb.constScanLine(y)), rgb.width() * 4));
    return h.result().toHex().left(16);
}

// The 80 value bits of each sample; the padding bytes are not part of it.
QByteArray SampleDigest(const TFunction &plot)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (std::int32_t i = 0; i <= plot.Count(); ++i) {
        const long double v = plot.Values(i);
        char bytes[10];
        std::memcpy(bytes, &v, 10);
        h.addData(QByteArrayView(bytes, 10));
    }
    return h.result().toHex().left(16);
}

QByteArray TextDigest(const QByteArray &text)
{
    return QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex().left(16);
}

// The SVG file of a picture without what the generator dates.
QByteArray SvgText(vcl::TImage *picture)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.svg"));
    WriteSvg(picture, file);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    text.remove(QRegularExpression(QStringLiteral("\\d{4}-\\d{2}-\\d{2}[T ][0-9:.]+")));
    return text.toUtf8();
}

// A wave with many maxima, negative values and labels off the bitmap.
void FillWave(TFunction &plot)
{
    plot.SetCount(2000);
    for (std::int32_t i = 0; i <= 2000; ++i)
        plot.SetValues(i, std::sin(static_cast<long double>(i) / 37) * (1 + static_cast<long double>(i) / 500));
    plot.SetWindow(-1e-10L, 2e-9L, -5, 4);
}

} // namespace

class TestPins : public QObject {
    Q_OBJECT
private slots:
    void init() { fx.SetUp(false); }
    void cleanup() { fx.TearDown(); }
    void commands_data();
    void commands();
    void plotSizes_data();
    void plotSizes();
    void manyMaxima_data();
    void manyMaxima();
    void finerDisplay_data();
    void finerDisplay();
    void vectorText_data();
    void vectorText();
    void logCsv();
    void earlierCurves();

private:
    WindowFixture fx;
};

// Through the real window: element, energy, display mode, then "automatisch",
// optionally followed by "manuell" with another energy, start value and range.
void TestPins::commands_data()
{
    QTest::addColumn<int>("element");
    QTest::addColumn<QString>("energy");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("manualEnergy"); // empty: no "manuell"
    QTest::addColumn<QString>("psi0");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("wDigest");
    QTest::addColumn<QString>("psiDigest");
    QTest::addColumn<QString>("wSamples");
    QTest::addColumn<QString>("psiSamples");

    QTest::newRow("H_1s_W") << 0 << "-13,6057" << 0 << "" << "" << ""
                          << "17ceb23b219ad823" << "d511d5532f7c7eda" << "d459ad145c66af96" << "2d9e29ffa7491d5a";
    QTest::newRow("H_2s_W") << 0 << "-3,4014" << 0 << "" << "" << ""
                          << "4f336c71f6e9b22b" << "42ec12925e254ef8" << "717c7f73c8b28bcc" << "55b865ac0c4c0ac7";
    QTest::newRow("H_3s_Psi") << 0 << "-1,5117" << 1 << "" << "" << ""
                          << "a22a63cf47592bbb" << "8ae5e6d054467b70" << "0c079be5def208b0" << "a12acb6e6f01c595";
    QTest::newRow("H_runs_away_Psi") << 0 << "-13" << 1 << "" << "" << ""
                          << "68c20d72f5269b9c" << "0f4f1eaf37571b6b" << "100cfe019ba5b33e" << "a13781a43a1f3f54";
    QTest::newRow("He_1s_W") << 1 << "-54,4228" << 0 << "" << "" << ""
                          << "fd6ee0cdfbea1073" << "64ed0a9a85b8b532" << "0e4c31afddd43fef" << "7176ad33f81d7632";
    QTest::newRow("negative_psi_manual") << 0 << "-13,6057" << 1 << "-13,6057" << "-5,64190E-01" << "390"
                          << "17ceb23b219ad823" << "85ad34747be3bdd9" << "e0e660a2dc6eee5e" << "5ae586096c9588f0";
    QTest::newRow("many_maxima_manual") << 0 << "-13,6057" << 0 << "100000" << "5,64190E-01" << "2000"
                          << "801dc6987536a02c" << "953d527842059bab" << "7536b4b6bea421e0" << "299e02cb50805f8f";
}

void TestPins::commands()
{
    QFETCH(int, element);
    QFETCH(QString, energy);
    QFETCH(int, mode);
    QFETCH(QString, manualEnergy);
    QFETCH(QString, psi0);
    QFETCH(QString, range);
    QFETCH(QString, wDigest);
    QFETCH(QString, psiDigest);
    QFETCH(QString, wSamples);
    QFETCH(QString, psiSamples);

    TWindowDriver &w = *fx.window;
    w.ChooseElement(element);
    w.ChooseMode(mode);
    w.TypeEnergy(energy);
    w.PressAutomatic();
    if (!manualEnergy.isEmpty()) {
        w.TypeEnergy(manualEnergy);
        w.TypePsi0(psi0);
        w.TypeRange(range);
        w.PressManual();
    }
    QVERIFY2(fx.Errors().isEmpty(), qPrintable(fx.Errors().join('|')));

    const QString got = QStringLiteral("%1 %2 %3 %4")
                            .arg(QString(BitmapDigest(fx.window->WPlot().Bitmap())),
                                 QString(BitmapDigest(fx.window->PsiPlot().Bitmap())), QString(SampleDigest(fx.window->WPlot())),
                                 QString(SampleDigest(fx.window->PsiPlot())));
    const QString want = QStringLiteral("%1 %2 %3 %4").arg(wDigest, psiDigest, wSamples, psiSamples);
    if (qEnvironmentVariableIsSet("PIN_DUMP")) {
        fx.window->WPlot().Bitmap().save(QString("/tmp/pin_%1_w.png").arg(QTest::currentDataTag()));
        fx.window->PsiPlot().Bitmap().save(QString("/tmp/pin_%1_psi.png").arg(QTest::currentDataTag()));
    }
    QCOMPARE(got, want);
}

// A plot on its own at sizes the window never makes: a wave with many
// maxima, negative values and labels running off the bitmap.
void TestPins::plotSizes_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("digest");
    QTest::newRow("tiny_20x10") << 20 << 10 << "7d2c732b0780158f";
    QTest::newRow("small_120x90") << 120 << 90 << "72e1d4db4eb21ad8";
    QTest::newRow("huge_4000x3000") << 4000 << 3000 << "7b5ed4161869d9b9";
}

void TestPins::plotSizes()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QString, digest);
    QWidget parent;
    TFunction plot(&parent, 0, 0, height, width);
    plot.SetCount(2000);
    for (std::int32_t i = 0; i <= 2000; ++i)
        plot.SetValues(i, std::sin(static_cast<long double>(i) / 37) * (1 + static_cast<long double>(i) / 500));
    plot.SetWindow(-1e-10L, 2e-9L, -5, 4);
    plot.Draw(QStringLiteral("H:  -13,6057 eV"));
    QCOMPARE(QString(BitmapDigest(plot.Bitmap())), digest);
}

// Digests below taken from the code before the batched canvas, too.
// Tens of thousands of maxima through the window, their labels on top of
// each other: "manuell" at E = 100000 eV over 100000 pm with 10^6 steps,
// and "automatisch" at E = -0,000001 eV.
void TestPins::manyMaxima_data()
{
    QTest::addColumn<QString>("energy");
    QTest::addColumn<QString>("range"); // empty: "automatisch" only
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("wDigest");
    QTest::addColumn<QString>("psiDigest");
    QTest::newRow("E_100000_1M_W") << "100000" << "100000" << 1000000 << 0 << "ac0dbe750a6bbcaf" << "7f3d339fa43ad4b5";
    QTest::newRow("E_-0,000001_auto_Psi") << "-0,000001" << "" << 0 << 1 << "65ca2255d720307b" << "a58824944f3e9960";
}

void TestPins::manyMaxima()
{
    QFETCH(QString, energy);
    QFETCH(QString, range);
    QFETCH(int, steps);
    QFETCH(int, mode);
    QFETCH(QString, wDigest);
    QFETCH(QString, psiDigest);
    fx.AutomaticThenManual(mode, energy, range, steps);
    QVERIFY2(fx.Errors().isEmpty(), qPrintable(fx.Errors().join('|')));
    QCOMPARE(QString(BitmapDigest(fx.window->WPlot().Bitmap())) + ' ' + QString(BitmapDigest(fx.window->PsiPlot().Bitmap())),
             wDigest + ' ' + psiDigest);
}

// The finer drawing for a screen scaled by 2 and 3 (blocks for lines, text
// set anew at that resolution): a plot's calls drawn again in one batch on
// a picture control at that scale.
void TestPins::finerDisplay_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<QString>("digest");
    QTest::newRow("scale2") << 2 << "0c0e27fcd7697fdb";
    QTest::newRow("scale3") << 3 << "df89ac3d85fa0c91";
}

void TestPins::finerDisplay()
{
    QFETCH(int, scale);
    QFETCH(QString, digest);
    QWidget parent;
    TFunction plot(&parent, 0, 0, 150, 260);
    plot.SetCount(2000);
    for (std::int32_t i = 0; i <= 2000; ++i)
        plot.SetValues(i, std::sin(static_cast<long double>(i) / 37) * (1 + static_cast<long double>(i) / 500));
    plot.SetWindow(-1e-10L, 2e-9L, -5, 4);
    std::vector<vcl::TCanvasCall> calls;
    plot.Canvas().SetRecorder(&calls);
    plot.Draw(QStringLiteral("H:  -13,6057 eV"));

    vcl::TImage image(&parent);
    image.resize(260, 150);
    image.SetDisplayScale(scale);
    vcl::TCanvas &canvas = image.Canvas();
    {
        const vcl::TCanvasBatch batch(canvas);
        for (const vcl::TCanvasCall &c : calls) {
            canvas.Pen() = c.pen;
            canvas.Brush() = c.brush;
            canvas.Font() = c.font;
            if (c.kind == vcl::TCanvasCall::Kind::Rectangle)
                canvas.Rectangle(c.x1, c.y1, c.x2, c.y2);
            else if (c.kind == vcl::TCanvasCall::Kind::TextOut)
                canvas.TextOut(c.x1, c.y1, c.text);
            else
                canvas.MoveTo(c.x1, c.y1);
            if (c.kind == vcl::TCanvasCall::Kind::LineTo)
                canvas.LineTo(c.x2, c.y2);
        }
    }
    QCOMPARE(image.Bitmap(), plot.Bitmap());
    QCOMPARE(image.Display().size(), plot.Bitmap().size() * scale);
    QCOMPARE(QString(BitmapDigest(image.Display())), digest);
}

// The vector drawing as the SVG file has it: the window's W plot after
// "automatisch" and a plot on its own.
void TestPins::vectorText_data()
{
    QTest::addColumn<bool>("window");
    QTest::addColumn<QString>("digest");
    QTest::newRow("H_1s_W") << true << "7a5c14e74e6ac8dc";
    QTest::newRow("wave_260x150") << false << "e33c47ff1f7f282a";
}

void TestPins::vectorText()
{
    QFETCH(bool, window);
    QFETCH(QString, digest);
    QWidget parent;
    TFunction own(&parent, 0, 0, 150, 260);
    TFunction *plot = &own;
    if (window) {
        fx.window->PressAutomatic();
        plot = &fx.window->WPlot();
    } else {
        FillWave(own);
        own.Draw(QStringLiteral("H:  -13,6057 eV"));
    }
    const QByteArray svg = SvgText(plot);
    if (qEnvironmentVariableIsSet("PIN_DUMP")) {
        QFile out(QStringLiteral("/tmp/pin_%1.svg").arg(QTest::currentDataTag()));
        if (out.open(QIODevice::WriteOnly))
            out.write(svg);
    }
    QCOMPARE(QString(TextDigest(svg)), digest);
}

// The Protokoll's CSV text after runs of two elements, a bracket among them.
void TestPins::logCsv()
{
    TWindowDriver &w = *fx.window;
    for (const char *e : {"-14", "-13,6057", "-13", "-1,5117"}) {
        w.TypeEnergy(QString::fromLatin1(e));
        w.PressAutomatic();
    }
    w.ChooseElement(1);
    w.TypeEnergy(QStringLiteral("-54,4228"));
    w.PressAutomatic();
    w.TypeRange(QStringLiteral("500"));
    w.SetSteps(2000);
    w.PressManual();
    QVERIFY2(fx.Errors().isEmpty(), qPrintable(fx.Errors().join('|')));
    const QByteArray csv = w.Log().CsvText().toUtf8();
    if (qEnvironmentVariableIsSet("PIN_DUMP")) {
        QFile out(QStringLiteral("/tmp/pin_log.csv"));
        if (out.open(QIODevice::WriteOnly))
            out.write(csv);
    }
    // Since the bracket lines stand under the rows (was b453bd886d739cce).
    QCOMPARE(QString(TextDigest(csv)), QStringLiteral("f21823e2a1714ed0"));
}

// Grey copies of earlier runs under the current curve, in both modes: the
// 1s bracket's tries, one far off, and the eigenvalue on top. Since the
// grey curves carry their energies (was 0b74d1307da1c775 e46962a93e92dcea).
void TestPins::earlierCurves()
{
    fx.window->Log().ClickEarlierCurves();
    for (const QString e : {"-14", "-13", "-10", "-13,6057"}) {
        fx.window->TypeEnergy(e);
        fx.window->PressAutomatic();
    }
    QVERIFY2(fx.Errors().isEmpty(), qPrintable(fx.Errors().join('|')));
    const QString w = QString(BitmapDigest(fx.window->WPlot().Bitmap()));
    fx.window->SwitchMode(1);
    const QString psi = QString(BitmapDigest(fx.window->PsiPlot().Bitmap()));
    if (qEnvironmentVariableIsSet("PIN_DUMP")) {
        fx.window->WPlot().Bitmap().save(QStringLiteral("/tmp/pin_earlier_w.png"));
        fx.window->PsiPlot().Bitmap().save(QStringLiteral("/tmp/pin_earlier_psi.png"));
    }
    QCOMPARE(w + ' ' + psi, QStringLiteral("a794d4df38aff920 1661b038ded13d6e"));
}

QTEST_MAIN(TestPins)
#include "tst_pins.moc"
