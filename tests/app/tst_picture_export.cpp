// Plots as vector drawings: the last Draw replayed onto SVG and PDF
// painters, close to the bitmap when rendered, with real lines and texts,
// and without touching the plot or its bitmap.
#include "WindowFixture.h"
#include "FileHelpers.h"

#include <export/PictureExport.h>

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

namespace {

QString Run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Ink classes the comparison looks at: the curve, the markers, black ink.
bool Reddish(QRgb c) { return qRed(c) > 150 && qGreen(c) < 130 && qBlue(c) < 130; }
bool Bluish(QRgb c) { return qBlue(c) > 150 && qRed(c) < 130 && qGreen(c) < 130; }
bool Dark(QRgb c) { return qRed(c) < 110 && qGreen(c) < 110 && qBlue(c) < 110; }

// Share of a's pixels of one class that have a pixel of that class in b
// within radius pixels.
double Found(const QImage &a, const QImage &b, const std::function<bool(QRgb)> &inClass, int radius, int *count = nullptr)
{
    int total = 0, found = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!inClass(a.pixel(x, y)))
                continue;
            ++total;
            bool hit = false;
            for (int dy = -radius; dy <= radius && !hit; ++dy)
                for (int dx = -radius; dx <= radius && !hit; ++dx) {
                    const int u = x + dx, v = y + dy;
                    hit = u >= 0 && v >= 0 && u < b.width() && v < b.height() && inClass(b.pixel(u, v));
                }
            found += hit;
        }
    if (count)
        *count = total;
    return total == 0 ? 1.0 : double(found) / total;
}

int CountOf(const QImage &image, const std::function<bool(QRgb)> &inClass)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += inClass(image.pixel(x, y));
    return n;
}

QImage RenderSvg(const QByteArray &svg, QSize size)
{
    QSvgRenderer renderer(svg);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

// The texts a Draw put inside the picture.
QStringList VisibleTexts(const std::vector<vcl::TCanvasCall> &calls, QSize size)
{
    QStringList texts;
    for (const auto &c : calls)
        if (c.kind == vcl::TCanvasCall::Kind::TextOut && c.x1 >= 0 && c.y1 >= 0 && c.x1 + 40 < size.width() &&
            c.y1 + 20 < size.height() && !c.text.isEmpty())
            texts << c.text;
    return texts;
}

struct Sample {
    TFunction *plot;
    std::vector<vcl::TCanvasCall> *calls;
};

} // namespace

class TestPictureExport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { fx.TearDown(); }
    void svgLooksLikeTheBitmap_data();
    void svgLooksLikeTheBitmap();
    void svgIsVectorDrawing();
    void pdfPageAndTexts_data();
    void pdfPageAndTexts();
    void replayLeavesThePlotAsItWas();
    void changedPlotGoesAsItsBitmap();
    void failedDrawReplaysAsFarAsItGot();
    void pictureIsEmbeddedAsImage();
    void paintFitsTheRect();
    void failuresRaiseTheCreateMessage();

private:
    // One of the window's plots after a run of H: "automatisch" at energy,
    // or, with a range (pm), "manuell" at energy, steps and range after
    // "automatisch" at the ground state.
    Sample Plot(const QString &energy, bool psi, const QString &range = {}, int steps = 0);

    WindowFixture fx;
    std::unique_ptr<QTemporaryDir> dir;
};

void TestPictureExport::init()
{
    fx.SetUp(false);
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

Sample TestPictureExport::Plot(const QString &energy, bool psi, const QString &range, int steps)
{
    fx.AutomaticThenManual(psi ? 1 : 0, energy, range, steps);
    fx.probabilityCalls.clear();
    fx.psiCalls.clear();
    // Once more with the recorder looking: the texts of the last Draw.
    TFunction *plot = psi ? &fx.window->PsiPlot() : &fx.window->WPlot();
    plot->Draw(plot->Title());
    return {plot, psi ? &fx.psiCalls : &fx.probabilityCalls};
}

// Rendered at the plot's size, the SVG has the bitmap's curve, markers and
// black ink (axes, ticks, texts) where the bitmap has them, give or take
// antialiasing and the smoother glyphs.
void TestPictureExport::svgLooksLikeTheBitmap_data()
{
    QTest::addColumn<QString>("energy");
    QTest::addColumn<bool>("psi");
    QTest::addColumn<QString>("range");
    QTest::addColumn<int>("steps");
    QTest::addColumn<double>("blueShare"); // dense labels leave slivers, smoothed in the rendering
    QTest::newRow("H_1s_W") << "-13,6057" << false << "" << 0 << 0.95;
    QTest::newRow("H_1s_Psi") << "-13,6057" << true << "" << 0 << 0.95;
    QTest::newRow("H_3s_Psi_negative") << "-1,5117" << true << "" << 0 << 0.95;
    QTest::newRow("many_maxima_W") << "100000" << false << "2000" << 100000 << 0.85;
}

void TestPictureExport::svgLooksLikeTheBitmap()
{
    QFETCH(QString, energy);
    QFETCH(bool, psi);
    QFETCH(QString, range);
    QFETCH(int, steps);
    QFETCH(double, blueShare);
    const Sample s = Plot(energy, psi, range, steps);
    QVERIFY2(fx.Errors().isEmpty(), qPrintable(fx.Errors().join('|')));
    const QString file = dir->filePath(QStringLiteral("plot.svg"));
    WriteSvg(s.plot, file);
    const QImage &bitmap = s.plot->Bitmap();
    QSvgRenderer renderer(Contents(file));
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.viewBox(), QRect(QPoint(0, 0), bitmap.size()));
    const QImage rendered = RenderSvg(Contents(file), bitmap.size());
    if (qEnvironmentVariableIsSet("EXPORT_DUMP")) {
        rendered.save(QStringLiteral("/tmp/export_%1_svg.png").arg(QTest::currentDataTag()));
        bitmap.save(QStringLiteral("/tmp/export_%1_bmp.png").arg(QTest::currentDataTag()));
    }
    int red = 0, blue = 0, dark = 0;
    const double redIn = Found(bitmap, rendered, Reddish, 1, &red), redOut = Found(rendered, bitmap, Reddish, 1);
    const double blueIn = Found(bitmap, rendered, Bluish, 1, &blue), blueOut = Found(rendered, bitmap, Bluish, 1);
    const double darkIn = Found(bitmap, rendered, Dark, 2, &dark), darkOut = Found(rendered, bitmap, Dark, 2);
    const QString figures = QStringLiteral("red %1 %2 of %3, blue %4 %5 of %6, dark %7 %8 of %9")
                                .arg(redIn).arg(redOut).arg(red).arg(blueIn).arg(blueOut).arg(blue)
                                .arg(darkIn).arg(darkOut).arg(dark);
    QVERIFY2(red > 1000, qPrintable(figures));
    QVERIFY2(redIn > 0.97 && redOut > 0.97, qPrintable(figures));
    QVERIFY2(blueIn > blueShare && blueOut > blueShare, qPrintable(figures));
    QVERIFY2(darkIn > 0.9 && darkOut > 0.9, qPrintable(figures));
}

// Lines as paths with the pen's width and colour, the markers dashed,
// texts as text; no bitmap inside.
void TestPictureExport::svgIsVectorDrawing()
{
    const Sample s = Plot(QStringLiteral("-3,4014"), false);
    const QString file = dir->filePath(QStringLiteral("plot.svg"));
    WriteSvg(s.plot, file);
    const QString svg = QString::fromUtf8(Contents(file));
    QVERIFY(!svg.contains(QStringLiteral("<image")));
    QVERIFY(svg.contains(QRegularExpression(QStringLiteral("stroke=\"#ff0000\"[^>]*stroke-width=\"2\""))));
    QVERIFY(svg.contains(QStringLiteral("stroke-dasharray")));
    QVERIFY(svg.contains(QStringLiteral("font-family=\"Liberation Sans\"")));
    for (const QString &text : VisibleTexts(*s.calls, s.plot->Bitmap().size()))
        QVERIFY2(svg.contains(QStringLiteral(">%1<").arg(text.toHtmlEscaped())), qPrintable(text));
}

// One page of the plot's size (one pixel a point), the labels as text that
// a reader can pick out.
void TestPictureExport::pdfPageAndTexts_data()
{
    QTest::addColumn<bool>("psi");
    QTest::newRow("H_1s_W") << false;
    QTest::newRow("H_1s_Psi") << true;
}

void TestPictureExport::pdfPageAndTexts()
{
    QFETCH(bool, psi);
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    QVERIFY2(!pdfinfo.isEmpty() && !pdftotext.isEmpty(), "poppler-utils (scripts/deps.sh) are missing");
    const Sample s = Plot(QStringLiteral("-13,6057"), psi);
    const QString file = dir->filePath(QStringLiteral("plot.pdf"));
    WritePdf(s.plot, file);
    QVERIFY(Contents(file).startsWith("%PDF-"));
    const QString info = Run(pdfinfo, {file});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    const QSize size = s.plot->Bitmap().size();
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+%1 x %2 pts").arg(size.width()).arg(size.height()))),
             qPrintable(info));
    // pdftotext gives runs of blanks as one.
    const QString text = Run(pdftotext, {QStringLiteral("-raw"), file, QStringLiteral("-")}).simplified();
    const QStringList texts = VisibleTexts(*s.calls, size);
    QVERIFY(texts.size() > 8);
    for (const QString &t : texts)
        QVERIFY2(text.contains(t.simplified()), qPrintable(t + QStringLiteral(" not in: ") + text));
}

// Replaying runs Draw again on the vector painter: the plot's title, last
// mapped point, canvas state, bitmap, recorded calls and repaint requests
// are as before.
void TestPictureExport::replayLeavesThePlotAsItWas()
{
    const Sample s = Plot(QStringLiteral("-13,6057"), false);
    TFunction &plot = *s.plot;
    vcl::TCanvas &canvas = plot.Canvas();
    int changes = 0;
    canvas.SetOnChange([&] { ++changes; });
    canvas.Pen().Color = vcl::clRed;
    canvas.Font().Size = 9;
    canvas.MoveTo(17, 19);
    const QImage bitmap = plot.Bitmap().copy();
    const std::int32_t px = plot.Px(), py = plot.Py();
    const QString title = plot.Title();
    const std::size_t calls = s.calls->size();

    QImage elsewhere(400, 300, QImage::Format_RGB32);
    elsewhere.fill(Qt::white);
    {
        QPainter p(&elsewhere);
        PaintPicture(p, &plot, QRectF(0, 0, 400, 400.0 * bitmap.height() / bitmap.width()));
    }
    WriteSvg(&plot, dir->filePath(QStringLiteral("a.svg")));
    WritePdf(&plot, dir->filePath(QStringLiteral("a.pdf")));

    QCOMPARE(plot.Bitmap(), bitmap);
    QCOMPARE(plot.Px(), px);
    QCOMPARE(plot.Py(), py);
    QCOMPARE(plot.Title(), title);
    QCOMPARE(s.calls->size(), calls);
    QCOMPARE(changes, 0);
    QCOMPARE(canvas.Pen().Color, vcl::clRed);
    QCOMPARE(canvas.Font().Size, 9);
    QCOMPARE(canvas.PenPos(), QPoint(17, 19));
    QVERIFY(CountOf(elsewhere, Reddish) > 100);
    // And the replay is itself repeatable: the same file twice.
    WriteSvg(&plot, dir->filePath(QStringLiteral("b.svg")));
    QCOMPARE(Contents(dir->filePath(QStringLiteral("b.svg"))), Contents(dir->filePath(QStringLiteral("a.svg"))));
}

// A plot changed since its Draw (a run that failed after filling samples,
// a new window not yet drawn) still shows its old bitmap: that is what
// goes out, as an image.
void TestPictureExport::changedPlotGoesAsItsBitmap()
{
    const Sample s = Plot(QStringLiteral("-13,6057"), false);
    s.plot->SetYMax(3);
    const QString file = dir->filePath(QStringLiteral("changed.svg"));
    WriteSvg(s.plot, file);
    const QString svg = QString::fromUtf8(Contents(file));
    QVERIFY(svg.contains(QStringLiteral("<image")));
    QVERIFY(!svg.contains(QStringLiteral("stroke-dasharray")));
    s.plot->Draw(s.plot->Title());
    WriteSvg(s.plot, file);
    QVERIFY(!QString::fromUtf8(Contents(file)).contains(QStringLiteral("<image")));
}

// A Draw that raised midway left a partial bitmap; the replay stops at the
// same point, without raising.
void TestPictureExport::failedDrawReplaysAsFarAsItGot()
{
    QWidget parent;
    TFunction plot(&parent, 0, 0, 200, 300);
    plot.SetCount(1000);
    for (std::int32_t i = 0; i <= 1000; ++i)
        plot.SetValues(i, std::sin(static_cast<long double>(i) / 20));
    plot.SetValues(700, 1e30L);
    plot.SetXMax(1e-10L);
    QVERIFY_THROWS_EXCEPTION(rtl::Exception, plot.Draw(QStringLiteral("T")));
    const QString file = dir->filePath(QStringLiteral("partial.svg"));
    WriteSvg(&plot, file);
    const QImage rendered = RenderSvg(Contents(file), plot.Bitmap().size());
    if (qEnvironmentVariableIsSet("EXPORT_DUMP")) {
        rendered.save(QStringLiteral("/tmp/export_partial_svg.png"));
        plot.Bitmap().save(QStringLiteral("/tmp/export_partial_bmp.png"));
    }
    QVERIFY(Found(plot.Bitmap(), rendered, Bluish, 1) > 0.95);
    QVERIFY(Found(rendered, plot.Bitmap(), Bluish, 1) > 0.95);
    QCOMPARE(CountOf(rendered, Reddish), 0); // the curve was never reached
    // Replayed from the state that Draw started from, not the one it left.
    QVERIFY(Found(plot.Bitmap(), rendered, Dark, 2) > 0.9);
    QVERIFY(Found(rendered, plot.Bitmap(), Dark, 2) > 0.9);
}

void TestPictureExport::pictureIsEmbeddedAsImage()
{
    vcl::TImage image;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.setPixel(3, 4, qRgb(0, 0, 255));
    image.SetPicture(picture);
    const QString svgFile = dir->filePath(QStringLiteral("picture.svg"));
    WriteSvg(&image, svgFile);
    const QByteArray svg = Contents(svgFile);
    QVERIFY(svg.contains("<image"));
    QCOMPARE(RenderSvg(svg, QSize(40, 30)).pixel(3, 4), qRgb(0, 0, 255));
    const QString pdfFile = dir->filePath(QStringLiteral("picture.pdf"));
    WritePdf(&image, pdfFile);
    const QString info = Run(QStandardPaths::findExecutable(QStringLiteral("pdfinfo")), {pdfFile});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+40 x 30 pts"))), qPrintable(info));
}

// Into a rect elsewhere on a page: scaled to it and nothing outside it.
void TestPictureExport::paintFitsTheRect()
{
    const Sample s = Plot(QStringLiteral("-13,6057"), false);
    const QSize size = s.plot->Bitmap().size();
    QImage page(size.width() + 100, size.height() / 2 + 100, QImage::Format_RGB32);
    page.fill(qRgb(0, 200, 0));
    const QRectF rect(50, 50, size.width() / 2.0, size.height() / 2.0);
    {
        QPainter p(&page);
        PaintPicture(p, s.plot, rect);
    }
    QImage half = s.plot->Bitmap().scaled(size / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage inside = page.copy(rect.toRect());
    QVERIFY(Found(inside, half, Reddish, 2) > 0.9);
    QVERIFY(Found(half, inside, Reddish, 2) > 0.9);
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (!rect.adjusted(-1, -1, 1, 1).contains(x, y))
                QCOMPARE(page.pixel(x, y), qRgb(0, 200, 0));
}

void TestPictureExport::failuresRaiseTheCreateMessage()
{
    const Sample s = Plot(QStringLiteral("-13,6057"), false);
    const QString missing = dir->filePath(QStringLiteral("nicht/da.svg"));
    const QString folder = dir->filePath(QStringLiteral("Ordner.pdf"));
    QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("Ordner.pdf")));
    const auto message = [](const std::function<void()> &write) {
        try {
            write();
        } catch (const rtl::Exception &e) {
            return QString::fromStdString(e.what());
        }
        return QString();
    };
    const QString m1 = message([&] { WriteSvg(s.plot, missing); });
    QVERIFY2(m1.startsWith(QStringLiteral("Datei \"%1\" kann nicht erstellt werden. ").arg(missing)), qPrintable(m1));
    const QString m2 = message([&] { WritePdf(s.plot, folder); });
    QVERIFY2(m2.startsWith(QStringLiteral("Datei \"%1\" kann nicht erstellt werden. ").arg(folder)), qPrintable(m2));
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files).join(' '), QString());
    // An existing file is replaced whole.
    const QString file = dir->filePath(QStringLiteral("alt.pdf"));
    {
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    WritePdf(s.plot, file);
    QVERIFY(Contents(file).startsWith("%PDF-"));
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("alt.pdf")});
}

QTEST_MAIN(TestPictureExport)
#include "tst_picture_export.moc"
