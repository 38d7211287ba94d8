// --zoom on screens of several sizes: the factor fitted to the screen, the
// real window no larger than the screen and saying when it was made smaller.
#include <projector/Zoom.h>
#include <start/ProgramStart.h>
#include <vcl/ComCtrls.h>
#include <window/URadivon.h>
#include <plots/UFunction.h>
#include <vcl/Graphics.h>

#include "WindowFixture.h"

#include <model/Calculation.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLocale>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <cstring>

namespace {

const QString kCaption = QStringLiteral("Numerische Lösung der Schrödingergleichung für wasserstoffähnliche Elemente");

// The child: the window as main() starts it, on the screen the parent
// gave. Prints its sizes in device pixels, its factor, its size maximised
// and its title.
int ShowWindow(int argc, char *argv[], double wanted)
{
    std::optional<TZoom> zoom;
    if (wanted > 0)
        zoom = ApplyZoom(argc, argv, wanted);
    QApplication app(argc, argv);
    const TProgramStart start;
    model::Calculation calculation;
    TForm1 form(calculation);
    form.OnCloseQuery = nullptr;
    if (zoom)
        form.SetCaption(ZoomedCaption(form.Caption(), *zoom));
    // The window as large as the screen that restoring gives, in device
    // pixels as Qt maps a window's size to them (nearest, each side).
    const QSize restored = form.size() * form.devicePixelRatioF();
    form.showMaximized();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    QApplication::processEvents();
    const QSize painted = form.grab().size();
    std::printf("%d %d %d %d %.4f %d %d\n%s\n", restored.width(), restored.height(), painted.width(), painted.height(),
                form.devicePixelRatioF(), form.width(), form.height(), qUtf8Printable(form.windowTitle()));
    return 0;
}

QString ScreenConfig(const QTemporaryDir &dir, QSize screen)
{
    QFile config(dir.filePath(QStringLiteral("screen.json")));
    if (!config.open(QIODevice::WriteOnly))
        return {};
    config.write(QStringLiteral(R"({"screens": [{"name": "Beamer", "x": 0, "y": 0, "width": %1, "height": %2,
        "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                     .arg(screen.width())
                     .arg(screen.height())
                     .toUtf8());
    return config.fileName();
}

// The first shown control that a window of size cuts off, by page; empty
// when every one shows. A control cut off sticks out on the right or at the
// bottom of its page (the parameter panel stands 4 pixels left of its page
// by design); what scrolls is inside its scroll area.
QString CutOff(TForm1 &form, QSize size)
{
    form.resize(size);
    for (int i = 0; i < form.PageControl1->PageCount(); ++i) {
        vcl::TTabSheet *page = form.PageControl1->Pages(i);
        form.PageControl1->SetActivePage(page);
        QApplication::processEvents();
        for (QWidget *w : page->findChildren<QWidget *>()) {
            if (!w->isVisibleTo(page) || w->isWindow())
                continue;
            bool scrolled = false;
            for (QWidget *up = w->parentWidget(); up && up != page; up = up->parentWidget())
                scrolled = scrolled || qobject_cast<QAbstractScrollArea *>(up);
            const QRect r(w->mapTo(page, QPoint(0, 0)), w->size());
            if (!scrolled && (r.right() >= page->width() || r.bottom() >= page->height()))
                return QStringLiteral("%1: %2 %3 at %4,%5 %6x%7 on %8x%9")
                    .arg(page->Caption(), QString::fromLatin1(w->metaObject()->className()), w->accessibleName())
                    .arg(r.x())
                    .arg(r.y())
                    .arg(r.width())
                    .arg(r.height())
                    .arg(page->width())
                    .arg(page->height());
        }
    }
    return {};
}

// The boxes of the texts of a plot's last drawing, as TextOut paints them.
struct TText {
    QRect box;
    QString text;
};

std::vector<TText> LastTexts(const std::vector<vcl::TCanvasCall> &calls)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < calls.size(); ++i)
        if (calls[i].kind == vcl::TCanvasCall::Kind::Rectangle)
            start = i;
    QImage scratch(1, 1, QImage::Format_RGB32);
    vcl::TCanvas measure(scratch);
    std::vector<TText> texts;
    for (std::size_t i = start; i < calls.size(); ++i)
        if (calls[i].kind == vcl::TCanvasCall::Kind::TextOut) {
            measure.Font() = calls[i].font;
            texts.push_back(
                {QRect(QPoint(calls[i].x1, calls[i].y1), measure.TextExtent(calls[i].text)), calls[i].text});
        }
    return texts;
}

// The first two texts on one another or run together side by side (less
// than 2 pixels apart), as "a / b"; empty when there are none.
QString Overlap(const std::vector<TText> &texts)
{
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (texts[i].box.adjusted(-2, 0, 2, 0).intersects(texts[j].box))
                return texts[i].text + QStringLiteral(" / ") + texts[j].text;
    return {};
}

// The calculator of a window as large as a screen at a factor shows it.
struct TZoomedWindow : WindowFixture {
    TZoomedWindow(QSize screen, double zoom)
    {
        SetUp();
        const double factor = FittingZoom(zoom, screen, screen);
        form->setWindowState(Qt::WindowNoState);
        form->resize(qRound(screen.width() / factor), qRound(screen.height() / factor));
        ShowCalculator();
    }
    ~TZoomedWindow() { TearDown(); }
};

// Runs that lay the plots out differently: the first three s states of
// hydrogen, a curve that runs away, a heavier ion.
struct TRun {
    const char *name;
    int element;
    const char *energy;
};
constexpr TRun kRuns[] = {{"1s", 0, "-13,6057"},
                          {"2s", 0, "-3,4014"},
                          {"3s", 0, "-1,5117"},
                          {"runs away", 0, "-5"},
                          {"Li 2+ 2s", 2, "-30,613"}};

struct TProjectorLayout {
    TProjectorLayout() { TFunction::SetProjectorLayout(true); }
    ~TProjectorLayout() { TFunction::SetProjectorLayout(false); }
};

} // namespace

class TestProjector : public QObject {
    Q_OBJECT
private slots:
    void fittingZoom_data();
    void fittingZoom();
    void fittingZoomWithPanel();
    void windowOnScreen_data();
    void windowOnScreen();
    void leastWindowShowsEveryControl();
    void noTextOnAnother_data();
    void noTextOnAnother();
    void withoutZoomTheLayoutStays();
};

void TestProjector::fittingZoom_data()
{
    QTest::addColumn<QSize>("device");
    QTest::addColumn<double>("screenScale");
    QTest::addColumn<double>("wanted");
    QTest::addColumn<double>("factor");
    // 1024 / 1.19 = 860.5 would round up to 861 pixels, 1025 on the screen.
    QTest::newRow("1024x768 at 2") << QSize(1024, 768) << 1.0 << 2.0 << 1.18;
    QTest::newRow("1024x768 at 1.19") << QSize(1024, 768) << 1.0 << 1.19 << 1.18;
    QTest::newRow("1024x768 at 1.1") << QSize(1024, 768) << 1.0 << 1.1 << 1.1;
    // 1080 / 1.86 = 580.6 would round up to 581, 1081 on the screen.
    QTest::newRow("1920x1080 at 2") << QSize(1920, 1080) << 1.0 << 2.0 << 1.85;
    QTest::newRow("1920x1080 at 1.5") << QSize(1920, 1080) << 1.0 << 1.5 << 1.5;
    // 1920 / 1.3 = 1476.9 rounds up, but 1477 pixels are 1920 on the screen.
    QTest::newRow("1920x1080 at 1.3") << QSize(1920, 1080) << 1.0 << 1.3 << 1.3;
    QTest::newRow("3840x2160 at 3") << QSize(3840, 2160) << 1.0 << 3.0 << 3.0;
    QTest::newRow("smaller than the window") << QSize(800, 600) << 1.0 << 1.5 << 1.0;
    // A screen scaled by 2 already: its 1024 x 768 pixels as above.
    QTest::newRow("2048x1536 scaled by 2, at 2") << QSize(2048, 1536) << 2.0 << 2.0 << 1.18;
    QTest::newRow("no screen") << QSize() << 1.0 << 1.5 << 1.5;
}

// A panel takes part of the screen: the window as large as the whole
// screen must fit as well as the maximised one.
void TestProjector::fittingZoomWithPanel()
{
    // 1053 / 1.5 = 702 fits; 1080 / 1.5 = 720 as well.
    QCOMPARE(FittingZoom(1.5, QSize(1920, 1080), QSize(1920, 1053)), 1.5);
    // 1.81 fits the part left (1053 / 1.81 = 581.8, 582), but the whole
    // screen's 1080 / 1.81 = 596.7 gives 597 and 1081 again, its 1920 / 1.8
    // to 1.78 come back as 1921.
    QCOMPARE(FittingZoom(2, QSize(1920, 1080), QSize(1920, 1053)), 1.77);
}

void TestProjector::fittingZoom()
{
    QFETCH(QSize, device);
    QFETCH(double, screenScale);
    QFETCH(double, wanted);
    QFETCH(double, factor);
    QCOMPARE(FittingZoom(wanted, device, device, screenScale), factor);
}

void TestProjector::windowOnScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<double>("zoom"); // 0: no --zoom
    for (const QSize screen : {QSize(800, 600), QSize(1024, 768), QSize(1280, 720), QSize(1280, 800), QSize(1366, 768),
                               QSize(1600, 900), QSize(1920, 1080), QSize(1920, 1200)})
        for (const double zoom : {0.0, 1.19, 1.5, 1.86, 2.0, 3.0})
            QTest::addRow("%dx%d at %g", screen.width(), screen.height(), zoom) << screen << zoom;
}

// The frame within the screen; the title names a factor that was lowered,
// and is the window's own otherwise.
void TestProjector::windowOnScreen()
{
    QFETCH(QSize, screen);
    QFETCH(double, zoom);
    QTemporaryDir dir;
    const QString config = ScreenConfig(dir, screen);
    QVERIFY(!config.isEmpty());
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--show-window"), QString::number(zoom)});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    QVERIFY2(lines.size() >= 2, qPrintable(lines.join('\n')));
    const QStringList n = lines[0].split(QLatin1Char(' '));
    QCOMPARE(n.size(), 7);
    const QSize restored(n[0].toInt(), n[1].toInt());
    const QSize painted(n[2].toInt(), n[3].toInt());
    const double factor = n[4].toDouble();
    const QSize window(n[5].toInt(), n[6].toInt());
    const QString title = lines[1];

    for (const QSize size : {restored, painted})
        QVERIFY2(size.width() <= screen.width() && size.height() <= screen.height(),
                 qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
    const double expected = zoom > 0 ? FittingZoom(zoom, screen, screen) : 1.0;
    QVERIFY2(qAbs(factor - expected) < 1e-4, qPrintable(QString::number(factor)));
    if (zoom > 0 && expected < zoom) {
        const QString note =
            QStringLiteral(" – %1-mal so groß (--zoom %2 passt nicht auf den Bildschirm)")
                .arg(QLocale(QLocale::German).toString(expected), QLocale(QLocale::German).toString(zoom));
        QCOMPARE(title, kCaption + note);
    } else {
        QCOMPARE(title, kCaption);
    }
    // Every control shows, unless the screen itself is smaller.
    if (screen.width() >= kLeastWindow.width() && screen.height() >= kLeastWindow.height())
        QVERIFY2(window.width() + 4 >= kLeastWindow.width() && window.height() + 4 >= kLeastWindow.height(),
                 qPrintable(QStringLiteral("%1x%2").arg(window.width()).arg(window.height())));
}

// The least window is the real one: at its size every shown control of
// every page shows, and one a little narrower or lower cuts one off.
void TestProjector::leastWindowShowsEveryControl()
{
    const TProgramStart start;
    model::Calculation calculation;
    TForm1 form(calculation);
    form.OnCloseQuery = nullptr;
    form.setWindowState(Qt::WindowNoState);
    form.resize(kLeastWindow);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The parameter panel shows from the first run on.
    form.LabeledEdit4->SetText(QStringLiteral("-13,6057"));
    form.Button1->click();
    const QString cut = CutOff(form, kLeastWindow);
    QVERIFY2(cut.isEmpty(), qPrintable(cut));
    constexpr int kSlack = 16;
    QVERIFY2(!CutOff(form, kLeastWindow - QSize(kSlack, 0)).isEmpty(), "the least window is wider than it needs");
    QVERIFY2(!CutOff(form, kLeastWindow - QSize(0, kSlack)).isEmpty(), "the least window is higher than it needs");
}

void TestProjector::noTextOnAnother_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<double>("zoom");
    for (const QSize screen :
         {QSize(1024, 768), QSize(1280, 800), QSize(1366, 768), QSize(1920, 1080), QSize(3840, 2160)})
        for (const double zoom : {1.19, 1.5, 1.86, 2.0, 3.0})
            QTest::addRow("%dx%d at %g", screen.width(), screen.height(), zoom) << screen << zoom;
}

// With --zoom no text of a plot lies on another, in either display mode;
// every maximum keeps its label where the plot has room for it.
void TestProjector::noTextOnAnother()
{
    QFETCH(QSize, screen);
    QFETCH(double, zoom);
    const TProjectorLayout projector;
    TZoomedWindow w(screen, zoom);
    for (const TRun &run : kRuns)
        for (const int mode : {0, 1}) {
            w.window->ChooseElement(run.element);
            w.AutomaticThenManual(mode, QString::fromLatin1(run.energy));
            const QString what =
                QStringLiteral("%1, %2, plot %3x%4: ")
                    .arg(QLatin1String(run.name), mode == 0 ? QStringLiteral("W(r)") : QStringLiteral("Psi(r)"))
                    .arg(w.form->Probability()->Width())
                    .arg(w.form->Probability()->Height());
            for (const auto *calls : {&w.probabilityCalls, &w.psiCalls}) {
                const std::vector<TText> texts = LastTexts(*calls);
                const QString overlap = Overlap(texts);
                QVERIFY2(overlap.isEmpty(), qPrintable(what + overlap));
                const auto labelled = [&](const QString &suffix) {
                    return std::count_if(texts.begin(), texts.end(),
                                         [&](const TText &t) { return t.text.endsWith(suffix); });
                };
                QVERIFY2(labelled(QStringLiteral(" pm")) >= 2, qPrintable(what + QStringLiteral("too few labels")));
            }
            const std::vector<TText> texts = LastTexts(w.probabilityCalls);
            if (QLatin1String(run.name) == QLatin1String("1s"))
                QVERIFY2(std::any_of(texts.begin(), texts.end(),
                                     [](const TText &t) { return t.text == QStringLiteral("52,92 pm"); }),
                         qPrintable(what + QStringLiteral("no maximum label")));
        }
}

// Off, the layout is the usual one, texts on one another included: at 1.5
// on 1920 x 1080 the inner maximum of 3s has its label on the x axis's
// 200 pm.
void TestProjector::withoutZoomTheLayoutStays()
{
    TZoomedWindow w(QSize(1920, 1080), 1.5);
    w.AutomaticThenManual(0, QStringLiteral("-1,5117"));
    QCOMPARE(Overlap(LastTexts(w.probabilityCalls)), QStringLiteral("200 pm / 221,5 pm"));
}

int main(int argc, char *argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "--show-window") == 0)
        return ShowWindow(argc, argv, std::atof(argv[2]));
    QApplication app(argc, argv);
    TestProjector test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_projector.moc"
