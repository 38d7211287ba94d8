// Pictures and values leaving the program: the picture types by extension,
// PNG, the clipboard, printing and the samples as CSV; through the menu and
// through the window's shortcuts.
#include "WindowFixture.h"
#include "DialogResponder.h"
#include "FileHelpers.h"

#include <export/SampleExport.h>
#include <export/SaveFileName.h>
#include <export/UMyPopupmenu.h>

#include <vcl/Choice.h>
#include <vcl/ExtDlgs.h>
#include <vcl/PictureIO.h>
#include <vcl/Printers.h>

#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>
#include <QScopeGuard>

#include <cfloat>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

// Lets QtTest store the enum in a data column and QFETCH read it back. The macro has to stand
// outside any namespace and before the first use.
Q_DECLARE_METATYPE(TPictureFormat)

namespace {

// Reads four bytes, highest first, as PNG stores its numbers: 00 00 00 AD gives 173. The uchar
// casts keep a byte such as AD from being widened as a negative number. The array must reach at
// least to at + 3.
quint32 Be(const QByteArray &b, int at)
{
    return quint32(uchar(b[at])) << 24 | quint32(uchar(b[at + 1])) << 16 | quint32(uchar(b[at + 2])) << 8 |
           uchar(b[at + 3]);
}

// An 80-bit long double has 10 bytes of value; the rest of its storage is padding and may differ
// between equal numbers. Comparing bytes also tells -0 from 0.
bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

// What a file holds, by its own bytes.
QString KindOf(const QString &path)
{
    // The extension is ignored here, which is how a JPEG stored under the name "Bild.gif" is
    // recognised. PDF is known by its first bytes, SVG by being parsed, and the rest is left to
    // the image reader. A file nobody can read gives a null string.
    const QByteArray b = Contents(path);
    if (b.startsWith("%PDF-"))
        return "pdf";
    if (QSvgRenderer(b).isValid())
        return "svg";
    QImageReader r(path);
    // Without this the reader would go by the extension first.
    r.setDecideFormatFromContent(true);
    return r.canRead() ? QString::fromLatin1(r.format()) : QString();
}

// A poppler tool's standard output; empty when it is missing or fails.
QString Poppler(const QString &tool, const QStringList &args)
{
    // Callers take an empty result as a sign that the tool cannot be asked and leave out the
    // checks that need it.
    if (QStandardPaths::findExecutable(tool).isEmpty())
        return {};
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The C library's own 21 digits, in the program's notation.
QString Printf(long double v, char decimal)
{
    // One digit before the point and 20 after it are the 21 that bring an 80-bit number back to
    // the same bits. With sign, point and a four-digit exponent that is at most 29 characters, so
    // 64 are enough.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.20Le", v);
    QString t = QString::fromLatin1(buf).toUpper();
    t.replace('.', QChar::fromLatin1(decimal));
    return t;
}

// The text lines of a PDF as laid out on the page, blanks squeezed; the
// last is the lowest.
QStringList PdfLines(const QString &path)
{
    QStringList lines;
    // Squeezing blanks also turns the two blanks in a title such as "H:  -13,6057 eV" into one;
    // expected texts have to be written that way. The list is empty when pdftotext gives nothing.
    for (const QString &l : Poppler("pdftotext", {"-layout", path, "-"}).split('\n'))
        if (!l.simplified().isEmpty())
            lines << l.simplified();
    return lines;
}

QString Today() { return QLocale(QLocale::German).toString(QDate::currentDate(), QStringLiteral("dd.MM.yyyy")); }

// Plots with awkward values: a tenth, denormals, extremes, negative zero.
struct Plots {
    QWidget window;
    TFunction *w;
    TFunction *psi;

    // The samples run from 0 to count inclusive, so the default of 7 steps holds each of the eight
    // odd values once.
    explicit Plots(std::int32_t count = 7)
    {
        window.resize(400, 300);
        w = new TFunction(&window, 0, 0, 173, 301);
        w->SetName(QStringLiteral("Wahrscheinlichkeit"));
        psi = new TFunction(&window, 0, 0, 173, 301);
        psi->SetName(QStringLiteral("Psi"));
        for (TFunction *f : {w, psi})
            f->SetCount(count);
        // A third of a decimal number fills the whole mantissa, so a different order of
        // multiplying and dividing can show in the last bits of r.
        w->SetXMax(1.0583544217e-9L / 3);
        psi->SetXMax(w->XMax());
        const long double odd[] = {0.0L,
                                   0.1L,
                                   std::numeric_limits<long double>::denorm_min(),
                                   LDBL_MAX,
                                   -LDBL_MAX,
                                   -0.0L,
                                   LDBL_MIN / 3,
                                   -13.605697829665293446L};
        // Longer plots repeat the eight values. Psi takes them three places further on, divided by
        // 7 and with the sign turned, so the two columns differ: its sample 7 is -denorm_min / 7,
        // which rounds to -0.
        for (std::int32_t i = 0; i <= count; ++i) {
            w->SetValues(i, odd[i % 8]);
            psi->SetValues(i, -odd[(i + 3) % 8] / 7);
        }
    }
    // Puts W and Psi side by side over the W plot's XMax, as two columns of one table.
    TSampleTable Columns() const { return {w->XMax(), {{"W(r)", w->Samples()}, {"Psi(r)", psi->Samples()}}}; }

    // Values a plot can draw, and the W plot drawn with them.
    void Drawn()
    {
        for (TFunction *f : {w, psi}) {
            // The count is set before the loop, so that the indices up to 300 exist when they are
            // written.
            f->SetCount(300);
            for (std::int32_t i = 0; i <= 300; ++i)
                f->SetValues(i, std::sin(i / 30.0L) * 0.8L);
        }
        // Only the W plot is drawn; Psi gets the new values but no picture.
        w->Draw(QStringLiteral("H:  -13,6057 eV"));
    }
};

} // namespace

// The dialog responder base supplies the prepared answers and the records of requests and boxes
// that the tests use without a prefix. A test that sets up a WindowFixture calls InstallResponders
// once more afterwards, so that dialogs report here and not to the fixture. QObject has to stay
// the first base for moc.
class TestWorksheet : public QObject, private TDialogResponder {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void formatByExtension_data();
    void formatByExtension();
    void savedFileType_data();
    void savedFileType();
    void pngKeepsEveryPixel_data();
    void pngKeepsEveryPixel();
    void failedWriteLeavesEverything_data();
    void failedWriteLeavesEverything();

    void csvText_data();
    void csvText();
    void csvSplitKeepsLineOrder();
    void csvThroughTheMenu();
    void thinnedValues_data();
    void thinnedValues();

    void clipboard();
    void pageFitsPicture_data();
    void pageFitsPicture();
    void printsToPdf();
    void printCancelled();
    void realPrintDialogShowsWholeFile();

    void menuEntries_data();
    void menuEntries();
    void shortcuts_data();
    void shortcuts();
    void ctrlCInAFieldCopiesItsText();
    void captionOfTheWindow();

private:
    // The folder below the program folder where the save dialog starts.
    QString Data() const { return dir->path() + QStringLiteral("/Daten"); }

    std::unique_ptr<QTemporaryDir> dir;
    // Put back by cleanup, so that no later test starts in a folder that has been deleted.
    QString savedCurrent;
    // "Werte speichern"'s follow-up: asked, and answered with the option
    // that begins so (none: cancelled).
    QList<vcl::TChoiceRequest> choices;
    QString choiceAnswer;
    int printRequests = 0;
    QString printTo; // PDF file the printer writes; empty: cancel
    QString printProposed;                 // the file the print dialog would offer
    QPrinter::OutputFormat printFormat{};  // as the print dialog opens
};

// The same object serves all tests, so answers and records left by the last one have to be reset
// here. The program folder is moved into a fresh temporary one before anything can be saved.
void TestWorksheet::init()
{
    rtl::SetDecimalSeparator(',');
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    savedCurrent = QDir::currentPath();
    SetProgramFolder(dir->path());
    InstallResponders();
    printRequests = 0;
    printTo.clear();
    choices.clear();
    choiceAnswer = QStringLiteral("Alle");
    // Records the question first, then picks the first option that begins with choiceAnswer. An
    // empty answer, or one that fits no option, cancels.
    vcl::SetChoiceResponder([this](const vcl::TChoiceRequest &r) -> std::optional<int> {
        choices << r;
        for (int i = 0; i < r.options.size(); ++i)
            if (!choiceAnswer.isEmpty() && r.options[i].startsWith(choiceAnswer))
                return i;
        return std::nullopt;
    });
    // Notes the file and format the printer was prepared with before changing either. Returning
    // false cancels the print; otherwise the output goes to printTo as a PDF.
    vcl::SetPrintDialogResponder([this](QPrinter &printer) {
        ++printRequests;
        printProposed = printer.outputFileName();
        printFormat = printer.outputFormat();
        if (printTo.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printTo);
        return true;
    });
    // The clipboard outlives a test, and shortcuts checks that it holds no picture where none was
    // copied.
    QGuiApplication::clipboard()->clear();
}

// The responders refer to this object and are taken out first. The current folder is restored
// before dir is reset, because resetting deletes the temporary folder and some platforms refuse to
// delete the current one.
void TestWorksheet::cleanup()
{
    RemoveResponders();
    vcl::SetPrintDialogResponder(nullptr);
    vcl::SetChoiceResponder(nullptr);
    SetProgramFolder(QString());
    QDir::setCurrent(savedCurrent);
    rtl::SetDecimalSeparator(',');
    dir.reset();
}

// The last extension decides, whatever its case, and has to match as a whole: "a.pngx" is not PNG.
// A dot in a folder's name does not count, and whatever is unknown or absent means JPEG.
void TestWorksheet::formatByExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<TPictureFormat>("format");
    QTest::newRow("bmp") << "a.bmp" << TPictureFormat::Bmp;
    QTest::newRow("BMP") << "a.BMP" << TPictureFormat::Bmp;
    QTest::newRow("png") << "a.png" << TPictureFormat::Png;
    QTest::newRow("Png") << "a.Png" << TPictureFormat::Png;
    QTest::newRow("svg") << "a.svg" << TPictureFormat::Svg;
    QTest::newRow("SVG") << "a.SVG" << TPictureFormat::Svg;
    QTest::newRow("pdf") << "a.pdf" << TPictureFormat::Pdf;
    QTest::newRow("pDf") << "a.pDf" << TPictureFormat::Pdf;
    QTest::newRow("jpg") << "a.jpg" << TPictureFormat::Jpeg;
    QTest::newRow("jpeg") << "a.jpeg" << TPictureFormat::Jpeg;
    QTest::newRow("unknownGif") << "a.gif" << TPictureFormat::Jpeg;
    QTest::newRow("lastExtensionCounts") << "a.png.txt" << TPictureFormat::Jpeg;
    QTest::newRow("lastExtensionPng") << "a.txt.png" << TPictureFormat::Png;
    QTest::newRow("trailingDot") << "a." << TPictureFormat::Jpeg;
    QTest::newRow("none") << "a" << TPictureFormat::Jpeg;
    QTest::newRow("extensionOfFolderOnly") << "b.pdf/a" << TPictureFormat::Jpeg;
    QTest::newRow("longerExtension") << "a.pngx" << TPictureFormat::Jpeg;
}

void TestWorksheet::formatByExtension()
{
    QFETCH(QString, name);
    QFETCH(TPictureFormat, format);
    QCOMPARE(PictureFormatFor(name), format);
}

void TestWorksheet::savedFileType_data()
{
    QTest::addColumn<bool>("onPlot");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("kind");
    for (bool plot : {true, false}) {
        const char *p = plot ? "plot" : "theory";
        QTest::addRow("%s_png", p) << plot << "Bild.png" << "Bild.png" << "png";
        QTest::addRow("%s_PNG", p) << plot << "Bild.PNG" << "Bild.PNG" << "png";
        QTest::addRow("%s_svg", p) << plot << "Bild.svg" << "Bild.svg" << "svg";
        QTest::addRow("%s_Svg", p) << plot << "Bild.Svg" << "Bild.Svg" << "svg";
        QTest::addRow("%s_pdf", p) << plot << "Bild.pdf" << "Bild.pdf" << "pdf";
        QTest::addRow("%s_PDF", p) << plot << "Bild.PDF" << "Bild.PDF" << "pdf";
        QTest::addRow("%s_bmp", p) << plot << "Bild.bmp" << "Bild.bmp" << "bmp";
        // An unknown extension stays in the file's name while the content is JPEG.
        QTest::addRow("%s_unknownIsJpeg", p) << plot << "Bild.gif" << "Bild.gif" << "jpeg";
        // Only a name without an extension is changed, by the dialog's default extension.
        QTest::addRow("%s_noneGetsJpg", p) << plot << "Bild" << "Bild.jpg" << "jpeg";
    }
}

// The menu's save writes the type the extension names; every type decodes
// at the picture's size.
void TestWorksheet::savedFileType()
{
    QFETCH(bool, onPlot);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QString, kind);
    Plots plots;
    plots.Drawn();
    // A picture that is not a plot, with an uneven size, so that a mixed-up width and height would
    // show.
    vcl::TImage theory;
    theory.SetName(QStringLiteral("TextImage"));
    QImage picture(123, 77, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    theory.SetPicture(picture);
    vcl::TImage *target = onPlot ? static_cast<vcl::TImage *>(plots.w) : &theory;
    TMyPopupmenu menu;
    dialogAnswer = typed;
    // PopupFor tells the menu which picture is meant. Hiding it again keeps that target, so the
    // entry can be clicked without a menu left open.
    menu.PopupFor(0, 0, target);
    menu.hide();
    menu.Items()[0]->Click();

    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0].filter, QString("Bitmap|*.bmp|JPEG|*.jpg|PNG|*.png|SVG|*.svg|PDF|*.pdf"));
    // Filter numbers count from 1, so 2 is JPEG and agrees with the default extension.
    QCOMPARE(requests[0].filterIndex, 2);
    QCOMPARE(requests[0].defaultExt, QString("jpg"));
    QVERIFY(boxes.isEmpty());
    // Exactly one file: a temporary file left beside it would show up in this list.
    QCOMPARE(Entries(Data()), QStringList{written});
    const QString path = Data() + "/" + written;
    QCOMPARE(KindOf(path), kind);
    const QSize size = target->Bitmap().size();
    if (kind == "svg") {
        // An SVG has no pixels to count, so its view box is compared with the bitmap's size.
        QCOMPARE(QSvgRenderer(path).viewBoxF(), QRectF(QPointF(0, 0), QSizeF(size)));
    } else if (kind == "pdf") {
        QVERIFY(Contents(path).trimmed().endsWith("%%EOF"));
        const QString info = Poppler("pdfinfo", {path});
        // The page count is checked only where poppler is installed.
        if (!info.isEmpty())
            QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));
    } else {
        QCOMPARE(QImage(path).size(), size);
    }
}

void TestWorksheet::pngKeepsEveryPixel_data()
{
    QTest::addColumn<QImage>("picture");
    Plots plots;
    plots.Drawn();
    QTest::newRow("plotBitmap") << plots.w->Bitmap();
    // The format has an alpha channel, but qRgb makes each pixel opaque, so nothing is lost when
    // the file leaves alpha out.
    QImage argb(64, 33, QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            argb.setPixel(x, y, qRgb(x * 4, y * 7, (x * y) % 256));
    QTest::newRow("32BitEveryShade") << argb;
    QImage one(1, 1, QImage::Format_RGB32);
    one.fill(qRgb(1, 2, 3));
    QTest::newRow("onePixel") << one;
}

// Checks the header byte by byte, then the pixels by reading the file back.
void TestWorksheet::pngKeepsEveryPixel()
{
    QFETCH(QImage, picture);
    const QString path = dir->filePath(QStringLiteral("x.png"));
    vcl::WritePng(picture, path);
    const QByteArray b = Contents(path);
    QCOMPARE(b.left(8), QByteArray("\x89PNG\r\n\x1a\n"));
    // After the 8 bytes of signature come 4 bytes of length, then the chunk's name at 12. Width
    // follows at 16, height at 20, the depth at 24 and the colour type at 25.
    QCOMPARE(b.mid(12, 4), QByteArray("IHDR"));
    QCOMPARE(Be(b, 16), quint32(picture.width()));
    QCOMPARE(Be(b, 20), quint32(picture.height()));
    QCOMPARE(int(uchar(b[24])), 8); // bits per channel
    QCOMPARE(int(uchar(b[25])), 2); // RGB, no alpha, no palette
    const QImage back(path, "png");
    // The decoder may choose another format in memory, so both sides are brought to RGB32 and only
    // colours are compared.
    QCOMPARE(back.convertToFormat(QImage::Format_RGB32), picture.convertToFormat(QImage::Format_RGB32));
}

void TestWorksheet::failedWriteLeavesEverything_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("existing"); // a file of that name holds "alt"
    // Four file types with two ways to fail give eight rows.
    for (const char *t : {"png", "svg", "pdf", "csv"}) {
        QTest::addRow("%s_targetIsFolder", t) << t << false;
        // The temporary file beside the target cannot be named: the write
        // fails at its very end, even for root.
        QTest::addRow("%s_nameTooLongForTheTemporaryFile", t) << t << true;
    }
}

// After a failed write the folder must list the same names as before, an old file must keep its
// content, and the message must name the path.
void TestWorksheet::failedWriteLeavesEverything()
{
    QFETCH(QString, type);
    QFETCH(bool, existing);
    Plots plots;
    plots.Drawn();
    QVERIFY(QDir().mkpath(Data()));
    QString name;
    if (existing) {
        // 250 letters, the dot and three more make 254, just within the usual limit of 255 for a
        // name. Anything a temporary name adds goes over it.
        name = QString(250, 'a') + "." + type;
        Put(Data() + "/" + name, "alt");
    } else {
        name = "Bild." + type;
        // A folder already bears the target's name, so no file can take its place.
        QVERIFY(QDir().mkpath(Data() + "/" + name));
    }
    const QString path = Data() + "/" + name;
    const QStringList before = Entries(Data());
    QString message;
    // If nothing is thrown, message stays empty and the comparison of its beginning fails, so a
    // write that succeeds does not pass unnoticed.
    try {
        if (type == "csv")
            WriteSamplesCsv(plots.Columns(), path);
        else
            WritePicture(plots.w, PictureFormatFor(path), path);
    } catch (const rtl::Exception &e) {
        message = QString::fromStdString(e.Message());
    }
    // Only the beginning is compared, because the reason after it is the system's own text.
    const QString expected = QStringLiteral("Datei \"%1\" kann nicht erstellt werden. ").arg(path);
    QVERIFY2(message.startsWith(expected), qPrintable(message));
    QCOMPARE(Entries(Data()), before);
    if (existing)
        QCOMPARE(Contents(path), QByteArray("alt"));
}

// Where the comma is the decimal mark the fields are parted by semicolons, otherwise by commas, so
// the two never clash.
void TestWorksheet::csvText_data()
{
    QTest::addColumn<char>("decimal");
    QTest::addColumn<QString>("separator");
    QTest::newRow("commaLocale") << ',' << ";";
    QTest::newRow("pointLocale") << '.' << ",";
}

// Header, Count + 2 lines, and every number read back to the same bits:
// r computed as i * XMax / Count * 10^12, in that order.
void TestWorksheet::csvText()
{
    QFETCH(char, decimal);
    QFETCH(QString, separator);
    // Set before the text is made, since the separator and the numbers both depend on it. cleanup
    // sets the comma again.
    rtl::SetDecimalSeparator(decimal);
    Plots plots;
    const QString text = QString::fromUtf8(SamplesCsv(plots.Columns()));
    QVERIFY(text.endsWith('\n'));
    QVERIFY(!text.contains('\r'));
    const QStringList lines = text.split('\n');
    // With 7 steps: the header, 8 samples and the empty rest after the last line end, 10 in all.
    QCOMPARE(lines.size(), plots.w->Count() + 2 + 1); // the last line end leaves an empty rest
    QCOMPARE(lines.last(), QString());
    QCOMPARE(lines[0], QString("r in pm%1W(r)%1Psi(r)").arg(separator));
    auto line = [&](std::int32_t i) {
        // Rounding happens after each operation, so the same factors in another order could end in
        // other bits. This expression must keep the order used for the file.
        const long double r = static_cast<long double>(i) * plots.w->XMax() / plots.w->Count() * 1e12L;
        return QStringList{Printf(r, decimal), Printf(plots.w->Values(i), decimal),
                           Printf(plots.psi->Values(i), decimal)}
            .join(separator);
    };
    QCOMPARE(lines[1], line(0));
    QCOMPARE(lines[8], line(7));
    // The value is too small for even the smallest denormal and has become zero, but its sign must
    // survive in the text.
    QVERIFY(lines[8].endsWith(separator + "-0" + decimal + "00000000000000000000E+00")); // -denormal/7

    for (std::int32_t i = 0; i <= plots.w->Count(); ++i) {
        const QStringList fields = lines[i + 1].split(separator);
        QCOMPARE(fields.size(), 3);
        const long double expected[] = {static_cast<long double>(i) * plots.w->XMax() / plots.w->Count() * 1e12L,
                                        plots.w->Values(i), plots.psi->Values(i)};
        for (int k = 0; k < 3; ++k) {
            // The other mark must not turn up inside a number, neither as a decimal mark nor to
            // group digits.
            QVERIFY(!fields[k].contains(decimal == ',' ? '.' : ','));
            // Starts with a value that is not among the samples, so a reader that leaves it
            // untouched cannot pass.
            long double back = 42;
            QVERIFY2(rtl::TryTextToFloat(fields[k].toStdString(), back), qPrintable(fields[k]));
            QVERIFY2(SameBits(back, expected[k]), qPrintable(lines[i + 1]));
        }
    }
}

// Long runs are formatted in parts; none is lost, doubled or out of order.
void TestWorksheet::csvSplitKeepsLineOrder()
{
    rtl::SetDecimalSeparator('.');
    Plots plots(100003);
    // Each sample holds its own index, so a line that is lost, doubled or moved shows at once by
    // its number.
    for (std::int32_t i = 0; i <= plots.psi->Count(); ++i)
        plots.psi->SetValues(i, i);
    const QList<QByteArray> lines = SamplesCsv({plots.psi->XMax(), {{"Psi(r)", plots.psi->Samples()}}}).split('\n');
    // The header, 100004 samples and the empty rest.
    QCOMPARE(lines.size(), 100003 + 3);
    for (int i = 0; i <= 100003; ++i) {
        const QByteArray &line = lines[i + 1];
        long double v = -1;
        // The decimal mark is a point here, so the first comma ends the r column and the rest of
        // the line is the value.
        QVERIFY(rtl::TryTextToFloat(line.mid(line.indexOf(',') + 1).toStdString(), v));
        if (v != i)
            QFAIL(line.constData());
    }
}

// The save flow of every file: "Daten", the dialog's settings, the plot's
// name offered, "Überschreiben?" before replacing, the error box after a
// failure.
void TestWorksheet::csvThroughTheMenu()
{
    Plots plots;
    TMyPopupmenu menu;
    // The provider is called when the entry is clicked, so a sample changed between two clicks is
    // in the second file.
    menu.OnSampleColumns = [&plots](TFunction *) { return plots.Columns(); };
    menu.PopupFor(0, 0, plots.w);
    menu.hide();
    // Typed without an extension; the file checked below shows that ".csv" was added.
    dialogAnswer = QStringLiteral("Wahrscheinlichkeit");
    // Entry 3 is "Werte speichern". Entries 0 to 2 save, copy and print the picture.
    menu.Items()[3]->Click();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0].initialDir, Data() + "/");
    QCOMPARE(requests[0].filter, QString("CSV|*.csv"));
    QCOMPARE(requests[0].defaultExt, QString("csv"));
    QCOMPARE(requests[0].fileName, QString("Wahrscheinlichkeit"));
    QVERIFY(boxes.isEmpty());
    QVERIFY(choices.isEmpty()); // 7 steps: all of them, without asking
    const QString path = Data() + "/Wahrscheinlichkeit.csv";
    // CsvContents gives the text without the byte order mark, which SamplesCsv does not write.
    QCOMPARE(CsvContents(path), SamplesCsv(plots.Columns()));

    // Not replaced when the answer is No.
    plots.w->SetValues(0, 5);
    confirmAnswer = vcl::mrNo;
    menu.Items()[3]->Click();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QString("Überschreiben?"));
    // The sample changed above makes old and new content differ, so this proves that the old file
    // is still there.
    QVERIFY(CsvContents(path) != SamplesCsv(plots.Columns()));
    confirmAnswer = vcl::mrYes;
    menu.Items()[3]->Click();
    QCOMPARE(CsvContents(path), SamplesCsv(plots.Columns()));

    // Without a provider a plot saves its own samples under its name.
    menu.OnSampleColumns = nullptr;
    menu.PopupFor(0, 0, plots.psi);
    menu.hide();
    dialogAnswer = QStringLiteral("eigen.csv");
    menu.Items()[3]->Click();
    // The plot's bare name heads the column here, not the "Psi(r)" the provider would have given.
    QVERIFY(CsvContents(Data() + "/eigen.csv").startsWith("r in pm;Psi\n"));

    QVERIFY(QDir().mkpath(Data() + "/Ordner.csv"));
    // Earlier questions about replacing are still on record and would spoil the count.
    boxes.clear();
    dialogAnswer = QStringLiteral("Ordner.csv");
    menu.Items()[3]->Click();
    // One box only: the error. A folder of that name does not bring up the question about
    // replacing.
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].kind, vcl::TBoxKind::Error);
    QVERIFY2(boxes[0].text.startsWith(QStringLiteral("Datei \"%1/Ordner.csv\" kann nicht erstellt werden. ").arg(Data())),
             qPrintable(boxes[0].text));
}

// "Werte speichern" on a long run asks for all samples or every k-th one,
// about a thousand lines with the first and the last always; the thinned
// one first above 10000 steps. Its lines are those of the full file.
void TestWorksheet::thinnedValues_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("answer"); // empty: cancelled
    QTest::addColumn<bool>("thinnedFirst");
    QTest::addColumn<int>("every");      // 0: not asked
    QTest::addColumn<int>("lines");      // sample lines written
    QTest::newRow("100000_thinned") << 100000 << "Jeden" << true << 100 << 1001;
    QTest::newRow("100000_all") << 100000 << "Alle" << true << 100 << 100001;
    QTest::newRow("12345_last_off_the_step") << 12345 << "Jeden" << true << 13 << 951;
    QTest::newRow("10000_all_first") << 10000 << "Jeden" << false << 10 << 1001;
    QTest::newRow("1001_every_2nd") << 1001 << "Jeden" << false << 2 << 502;
    QTest::newRow("1000_not_asked") << 1000 << "Jeden" << false << 0 << 1001;
    QTest::newRow("cancelled_nothing_written") << 100000 << "" << true << 100 << 0;
}

void TestWorksheet::thinnedValues()
{
    QFETCH(int, count);
    QFETCH(QString, answer);
    QFETCH(bool, thinnedFirst);
    QFETCH(int, every);
    QFETCH(int, lines);
    Plots plots(count);
    TMyPopupmenu menu;
    menu.OnSampleColumns = [&plots](TFunction *) { return plots.Columns(); };
    menu.PopupFor(0, 0, plots.w);
    menu.hide();
    dialogAnswer = QStringLiteral("Werte");
    choiceAnswer = answer;
    menu.Items()[3]->Click();
    QVERIFY(boxes.isEmpty());
    // The question comes once where a step above 1 exists and not at all otherwise.
    QCOMPARE(choices.size(), every ? 1 : 0);
    if (every) {
        // The option names the number of thinned lines even when all are chosen or the dialog is
        // cancelled. In those rows lines holds something else, so for a step of 100 the 1001 is
        // written out.
        const QStringList all{QStringLiteral("Alle Werte (%1 Zeilen)").arg(count + 1),
                              QStringLiteral("Jeden %1. Wert (%2 Zeilen)").arg(every).arg(every == 100 ? 1001 : lines)};
        const QStringList offered = thinnedFirst ? QStringList{all[1], all[0]} : all;
        QCOMPARE(choices[0].options, offered);
        // The default is the first option in either case; changing the order is what changes the
        // default.
        QCOMPARE(choices[0].defaultIndex, 0);
        QCOMPARE(choices[0].caption, QString("Werte speichern"));
    }
    const QString path = Data() + "/Werte.csv";
    // After a cancelled choice there must be no file, not even an empty one.
    if (!lines) {
        QVERIFY(!QFile::exists(path));
        return;
    }
    const QByteArray file = Contents(path);
    // The UTF-8 byte order mark comes first in the file, and the header follows directly.
    QVERIFY(file.startsWith("\xEF\xBB\xBFr in pm;W(r);Psi(r)\n"));
    const QList<QByteArray> got = CsvContents(path).split('\n');
    const QList<QByteArray> full = SamplesCsv(plots.Columns()).split('\n');
    // Two more than the samples: the header and the empty rest after the last line end.
    QCOMPARE(got.size(), lines + 2);
    QCOMPARE(got.first(), full.first());
    QCOMPARE(got[1], full[1]);                       // sample 0
    QCOMPARE(got[got.size() - 2], full[full.size() - 2]); // sample Count
    // When all samples were written, each line of the file matches the same line of the full text.
    const int k = lines == count + 1 ? 1 : every;
    // Checks each sample line but the last, which may lie off the step and was compared above.
    // Line j holds sample j * k, found at j * k + 1 in the full text because of the header.
    for (int j = 0; j + 1 < lines; ++j)
        if (got[j + 1] != full[j * k + 1])
            QFAIL(qPrintable(QStringLiteral("line %1 is not sample %2").arg(j).arg(j * k)));
    // The same step given to SamplesCsv directly must yield the same text as the way through the
    // menu.
    QCOMPARE(SamplesCsv(plots.Columns(), k), CsvContents(path));
}

void TestWorksheet::clipboard()
{
    Plots plots;
    plots.Drawn();
    TMyPopupmenu menu;
    menu.PopupFor(0, 0, plots.w);
    menu.hide();
    menu.Items()[1]->Click();
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), plots.w->Bitmap().size());
    // The clipboard may hand the picture back in another format, hence the conversion; the plot's
    // own bitmap is compared as it is.
    QCOMPARE(copied.convertToFormat(QImage::Format_RGB32), plots.w->Bitmap());
    QVERIFY(requests.isEmpty());
    QVERIFY(boxes.isEmpty());
}

void TestWorksheet::pageFitsPicture_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("expected"); // where it goes on a 1000 x 1400 page
    QTest::newRow("wideFillsTheWidth") << QSize(300, 150) << QRect(0, 0, 1000, 500);
    // The height depends on the height of a text line, which is known only once a painter exists.
    // An empty rectangle tells pageFitsPicture to work it out.
    QTest::newRow("tallFillsTheHeightCentred") << QSize(100, 400) << QRect(0, 0, 0, 0); // computed below
    QTest::newRow("squareOnATallPage") << QSize(50, 50) << QRect(0, 0, 1000, 1000);
}

// The picture as large as the page allows, aspect kept, and the caption in
// the line under it.
void TestWorksheet::pageFitsPicture()
{
    QFETCH(QSize, picture);
    QFETCH(QRect, expected);
    QImage black(picture, QImage::Format_RGB32);
    black.fill(Qt::black);
    vcl::TImage image;
    image.SetPicture(black);
    // An image takes the place of the printer's page, so the result can be read pixel by pixel.
    QImage page(1000, 1400, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    PaintPage(painter, QRectF(0, 0, 1000, 1400), &image, QStringLiteral("H:  -13,6057 eV, Schrittzahl 100000"));
    // Measured for the page as paint device and with the painter's font after PaintPage, so it is
    // the line height the caption was set with.
    const qreal line = QFontMetricsF(painter.font(), &page).height();
    painter.end();
    if (expected.isEmpty()) {
        // Two lines are kept free below the picture. With a line of 20 the picture is 1360 high, a
        // quarter of that, 340, wide, and begins at 330 to stand in the middle.
        const int h = qRound(1400 - 2 * line);
        const int w = qRound(h / 4.0);
        expected = QRect((1000 - w) / 2, 0, w, h);
    }
    // Black pixels: the picture; other dark ones below it: the caption.
    QRect box, caption;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            // Pure black down to the picture's lower edge belongs to the picture. Other dark
            // pixels, and black ones further down, belong to the caption; light edges of smoothed
            // letters are ignored.
            const QRgb p = page.pixel(x, y);
            if (p == qRgb(0, 0, 0) && y < expected.bottom() + 2)
                box |= QRect(x, y, 1, 1);
            else if (qGray(p) < 128)
                caption |= QRect(x, y, 1, 1);
        }
    // One pixel either way is allowed for rounding when the picture is scaled.
    QVERIFY2(std::abs(box.left() - expected.left()) <= 1 && std::abs(box.top() - expected.top()) <= 1 &&
                 std::abs(box.right() - expected.right()) <= 1 && std::abs(box.bottom() - expected.bottom()) <= 1,
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
    QVERIFY(!caption.isEmpty());
    QVERIFY(caption.top() > box.bottom());
    // The caption stays within the two lines kept free for it.
    QVERIFY(caption.bottom() <= box.bottom() + 2 * line);
    QVERIFY(caption.left() >= box.left());
    QVERIFY(caption.height() < line); // one line
}

// The whole print path up to the printer: a one-page PDF holding the
// caption.
void TestWorksheet::printsToPdf()
{
    Plots plots;
    plots.Drawn();
    TMyPopupmenu menu;
    // The caption is made from the picture it is asked for, so the text in the PDF also shows that
    // the right target was passed.
    menu.OnCaption = [](vcl::TImage *t) { return "Beschriftung von " + t->Name(); };
    printTo = dir->filePath(QStringLiteral("Druck.pdf"));
    menu.PopupFor(0, 0, plots.w);
    menu.hide();
    menu.Items()[2]->Click();
    QCOMPARE(printRequests, 1);
    QVERIFY(boxes.isEmpty());
    QVERIFY(Contents(printTo).startsWith("%PDF-"));
    const QString info = Poppler("pdfinfo", {printTo});
    const QStringList text = PdfLines(printTo);
    // What can be checked without poppler has been checked by now; only the page's content needs
    // the tools.
    if (info.isEmpty() || text.isEmpty())
        QSKIP("poppler-utils missing");
    QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));
    QCOMPARE(text.last(), QString("Beschriftung von Wahrscheinlichkeit")); // under the picture
    // A wide plot on a page turned sideways.
    const QRegularExpressionMatch page = QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+)").match(info);
    QVERIFY(page.hasMatch());
    // pdfinfo gives the width first, so a page on its side has the larger number in front.
    QVERIFY2(page.captured(1).toDouble() > page.captured(2).toDouble(), qPrintable(info));

    // Without a caption provider the date stands alone.
    menu.OnCaption = nullptr;
    // Prints to the same file again, so the text read next is that of the second print.
    menu.Items()[2]->Click();
    QCOMPARE(PdfLines(printTo).last(), Today());
}

// Printing to a file would go where "Bild speichern" goes, under its name
// as PDF, while the printer stays the default one. Cancelled, nothing is
// written.
void TestWorksheet::printCancelled()
{
    Plots plots;
    plots.Drawn();
    TMyPopupmenu menu;
    menu.PopupFor(0, 0, plots.w);
    menu.hide();
    // No answer was set, so this save is cancelled, but its request records the folder and name
    // that printing should propose.
    menu.Items()[0]->Click(); // the save dialog, cancelled
    QCOMPARE(requests.size(), 1);
    menu.Items()[2]->Click();
    QCOMPARE(printRequests, 1);
    QCOMPARE(printProposed, requests[0].initialDir + requests[0].fileName + ".pdf");
    QCOMPARE(printProposed, dir->filePath("Daten/Wahrscheinlichkeit.pdf"));
    // Giving a QPrinter a file name that ends in ".pdf" switches it to PDF output by itself. The
    // comparison with a new printer shows that the format was put back before the dialog opens.
    QCOMPARE(printFormat, QPrinter(QPrinter::HighResolution).outputFormat());
    // The folder may have been made for the dialogs, but it has to be empty.
    QCOMPARE(Entries(dir->path()), QStringList{"Daten"});
    QCOMPARE(Entries(dir->filePath("Daten")), QStringList());
    QVERIFY(boxes.isEmpty());
}

// The real preview, its print button, the real print dialog: the file it
// proposes can be read whole.
void TestWorksheet::realPrintDialogShowsWholeFile()
{
    // Takes out the prepared answer from init, so that the real dialogs open.
    vcl::SetPrintDialogResponder(nullptr);
    Plots plots;
    plots.Drawn();
    TMyPopupmenu menu;
    menu.PopupFor(0, 0, plots.w);
    menu.hide();
    QString file;
    int room = 0, needed = 0;
    // The click below returns only after both dialogs are closed, so a timer works them from
    // inside their event loops. It has to be running before the click.
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        // Comes first in the order of events: the print dialog lies over the preview. Its file
        // name and the width of the field are read, then it is closed, which leads back to the
        // preview.
        if (auto *print = qobject_cast<QPrintDialog *>(modal)) {
            if (const auto *edit = print->findChild<QLineEdit *>(QStringLiteral("filename"))) {
                file = edit->text();
                room = edit->width();
                needed = edit->fontMetrics().horizontalAdvance(file);
            }
            print->reject();
        } else if (auto *preview = qobject_cast<QPrintPreviewDialog *>(modal)) {
            // A file name already read means the print dialog has been and gone, so the preview
            // can be closed and the click returns.
            if (!file.isNull()) {
                poll.stop();
                preview->reject();
            } else if (auto *bar = preview->findChild<QToolBar *>(); bar && !bar->actions().isEmpty()) {
                // The print button, the last one; its dialog's loop must
                // not run inside this timer's slot.
                QTimer::singleShot(0, bar->actions().constLast(), &QAction::trigger);
            }
        }
    });
    poll.start();
    menu.Items()[2]->Click();

    QCOMPARE(file, dir->filePath("Daten/Wahrscheinlichkeit.pdf"));
    // The field must be wider than the text, so that the whole path can be read without scrolling.
    QVERIFY2(room > needed, qPrintable(QStringLiteral("%1 of %2 px").arg(room).arg(needed)));
    QVERIFY(boxes.isEmpty());
}

void TestWorksheet::menuEntries_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QStringList>("entries");
    // The first entry as ever; the keys of the later ones in the menu's
    // key column, in German.
    const QStringList all{"Bild speichern", "Bild kopieren\tStrg+C", "Bild drucken …\tStrg+P", "Werte speichern …",
                          "Frühere Kurven anzeigen [ ]"};
    // The theory picture has no samples and no curves, so only the first three entries are
    // offered.
    QTest::newRow("theory") << "TextImage" << all.mid(0, 3);
    QTest::newRow("probability") << "Wahrscheinlichkeit" << all;
    QTest::newRow("psi") << "Psi" << all;
    // The menu is shared by all pictures; entries shown for a plot have to disappear again for the
    // theory picture.
    QTest::newRow("theoryAfterAPlot") << "Psi,TextImage" << all.mid(0, 3);
}

// A right-click on each picture of the window, and what the menu then shows.
void TestWorksheet::menuEntries()
{
    QFETCH(QString, picture);
    QFETCH(QStringList, entries);
    QTranslator german;
    // Qt's own translation supplies the German key names, such as "Strg" for Ctrl.
    QVERIFY(german.load(QLocale(QLocale::German), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    QCoreApplication::installTranslator(&german);
    // Removes the translator on every way out, including the early return of a failed check.
    // Declared after the translator, it runs while that still exists.
    const auto untranslate = qScopeGuard([&german] { QCoreApplication::removeTranslator(&german); });
    WindowFixture fx;
    fx.SetUp();
    InstallResponders(); // this test's answers and records, not the window's own
    fx.ShowCalculator();
    TForm1 &f = *fx.form;
    TWindowDriver &w = *fx.window;
    QStringList shown;
    for (const QString &name : picture.split(',')) { // only the last click counts
        vcl::TImage *image = name == "TextImage" ? f.TextImage
                             : name == "Psi"     ? static_cast<vcl::TImage *>(&w.PsiPlot())
                                                 : &w.WPlot();
        name == "TextImage" ? w.OpenTheory() : w.OpenCalculator();
        // The Psi plot covers the W plot and would take the click.
        if (name == "Wahrscheinlichkeit")
            w.PsiPlot().Hide();
        QApplication::processEvents();
        QTest::mousePress(image, Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
        QVERIFY(f.Menu()->isVisible());
        QCOMPARE(f.Menu()->Target(), image);
        // Keeps only the entries of the last picture clicked.
        shown.clear();
        for (QAction *a : f.Menu()->actions()) {
            // The menu keeps its hidden entries in the list, so they are left out here by their
            // visibility.
            if (!a->isVisible() || a->isSeparator())
                continue;
            QString entry = a->text();
            // Builds one line per entry: text, tab and key, and a box for entries that can be
            // ticked.
            if (!a->shortcut().isEmpty())
                entry += '\t' + a->shortcut().toString(QKeySequence::NativeText);
            if (a->isCheckable())
                entry += a->isChecked() ? " [x]" : " [ ]";
            shown << entry;
        }
        f.Menu()->hide();
    }
    QCOMPARE(shown, entries);
    fx.TearDown();
}

void TestWorksheet::shortcuts_data()
{
    QTest::addColumn<QString>("page");   // and the display mode there
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("picture"); // acted on; empty: none
    // Three keys on five pages give fifteen rows. The licence page expects nothing for any of
    // them, the log page only for Ctrl+S.
    for (auto [key, k] : {std::pair{Qt::Key_S, "CtrlS"}, std::pair{Qt::Key_C, "CtrlC"}, std::pair{Qt::Key_P, "CtrlP"}}) {
        QTest::addRow("theory_%s", k) << "Theorie" << int(key) << "TextImage";
        QTest::addRow("calculatorW_%s", k) << "W(r)" << int(key) << "Wahrscheinlichkeit";
        QTest::addRow("calculatorPsi_%s", k) << "Psi(r)" << int(key) << "Psi";
        QTest::addRow("licence_%s", k) << "Lizenz" << int(key) << "";
        // Ctrl+S saves the log there, as its button does.
        QTest::addRow("log_%s", k) << "Protokoll" << int(key) << (key == Qt::Key_S ? "Protokoll" : "");
    }
}

// Real key presses on each page: the picture there is saved, copied or
// printed as through the menu; the licence page has none.
void TestWorksheet::shortcuts()
{
    QFETCH(QString, page);
    QFETCH(int, key);
    QFETCH(QString, picture);
    WindowFixture fx;
    fx.SetUp();
    InstallResponders(); // this test's answers and records, not the window's own
    TForm1 &f = *fx.form;
    TWindowDriver &w = *fx.window;
    // Run first, so that both plots have a picture to save, copy or print.
    w.ClickAutomatic(); // a computed hydrogen ground state
    QVERIFY(fx.Errors().isEmpty());
    // The second display mode shows Psi; the W plot is the one shown otherwise.
    if (page == "Psi(r)")
        w.MouseClickMode(1);
    if (page == "Theorie")
        w.OpenTheory();
    else if (page == "Lizenz")
        w.OpenLicence();
    else if (page == "Protokoll")
        w.OpenLog();
    else
        w.OpenCalculator();
    // The focus goes to a button of the page, which has no use of its own for these keys. A text
    // field would take Ctrl+C for itself.
    QWidget *focus = page == "Theorie"     ? f.Button2
                     : page == "Lizenz"    ? f.Button5
                     : page == "Protokoll" ? w.Log().Widget(TLogPageDriver::Control::Save)
                                           : f.Button1;
    focus->setFocus();
    QApplication::processEvents();
    // The key press is sent to this widget, so the test means nothing unless it really has the
    // focus.
    QCOMPARE(QApplication::focusWidget(), focus);
    // Answers for both dialogs stand ready whatever the key, so a wrong action would run through
    // and show up in the records.
    dialogAnswer = QStringLiteral("Taste.png");
    printTo = dir->filePath(QStringLiteral("Taste.pdf"));

    QTest::keyClick(focus, Qt::Key(key), Qt::ControlModifier);

    const QImage clip = QGuiApplication::clipboard()->image();
    QVERIFY(fx.Errors().isEmpty());
    // On a page without a picture none of the three actions may have left a trace.
    if (picture.isEmpty()) {
        QVERIFY(requests.isEmpty());
        QCOMPARE(printRequests, 0);
        QVERIFY(clip.isNull());
        fx.TearDown();
        return;
    }
    if (picture == "Protokoll") {
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].fileName, picture);
        QCOMPARE(requests[0].filter, QString("CSV|*.csv"));
        // The log is written as CSV whatever extension was typed, here ".png".
        QCOMPARE(CsvContents(Data() + "/Taste.png"), w.Log().CsvText().toUtf8());
        QCOMPARE(printRequests, 0);
        fx.TearDown();
        return;
    }
    const vcl::TImage *image = picture == "TextImage" ? &w.TheoryPicture()
                               : picture == "Psi"     ? static_cast<vcl::TImage *>(&w.PsiPlot())
                                                      : &w.WPlot();
    switch (key) {
    case Qt::Key_S:
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].fileName, picture);
        // PNG loses nothing, so the file can be compared with the plot pixel by pixel.
        QCOMPARE(QImage(Data() + "/Taste.png").convertToFormat(QImage::Format_RGB32),
                 image->Bitmap().convertToFormat(QImage::Format_RGB32));
        break;
    case Qt::Key_C:
        QCOMPARE(clip.convertToFormat(QImage::Format_RGB32), image->Bitmap().convertToFormat(QImage::Format_RGB32));
        break;
    case Qt::Key_P:
        QCOMPARE(printRequests, 1);
        QVERIFY(Contents(printTo).startsWith("%PDF-"));
        if (const QString info = Poppler("pdfinfo", {printTo}); !info.isEmpty()) // the document is named for it
            QVERIFY2(info.contains(QRegularExpression("Title:\\s+" + picture + "\\n")), qPrintable(info));
        break;
    }
    fx.TearDown();
}

// A field keeps the platform's copy of its own selected text.
void TestWorksheet::ctrlCInAFieldCopiesItsText()
{
    WindowFixture fx;
    fx.SetUp();
    InstallResponders(); // this test's answers and records, not the window's own
    fx.ShowCalculator();
    TWindowDriver &w = *fx.window;
    w.Focus(TWindowDriver::Field::Energy);
    // The widget that receives the keys is the one whose text has to be selected.
    w.KeyTarget(TWindowDriver::Field::Energy)->selectAll();
    QApplication::processEvents();
    w.PressKey(TWindowDriver::Field::Energy, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("-13,6057"));
    // No picture on the clipboard: the window's own Ctrl+C did not run as well.
    QVERIFY(QGuiApplication::clipboard()->image().isNull());
    fx.TearDown();
}

// What the window prints under each picture, and the values it saves for
// the W plot: W and psi side by side.
void TestWorksheet::captionOfTheWindow()
{
    WindowFixture fx;
    fx.SetUp();
    InstallResponders(); // this test's answers and records, not the window's own
    TForm1 &f = *fx.form;
    TWindowDriver &driver = *fx.window;
    driver.ClickAutomatic();
    QVERIFY(fx.Errors().isEmpty());
    printTo = dir->filePath(QStringLiteral("Seite.pdf"));
    driver.OpenCalculator();
    // The focus leaves the fields, so that the key reaches the window's shortcut.
    f.Button1->setFocus();
    QApplication::processEvents();
    QTest::keyClick(f.Button1, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(printRequests, 1);
    const QStringList text = PdfLines(printTo);
    if (!text.isEmpty()) {
        // XMax is kept in metres and shown in picometres, hence the factor, with up to 15 digits.
        const QString xmax = QString::fromStdString(rtl::FloatToStrGeneral(driver.WPlot().XMax() * 1e12L, 15, 0));
        // One blank after "H:" although the plot's title has two, because PdfLines squeezes
        // blanks.
        QCOMPARE(text.last(), QStringLiteral("H: -13,6057 eV, Schrittzahl 100000, xmax %1 pm, %2").arg(xmax, Today()));
    }
    driver.OpenTheory();
    f.Button2->setFocus();
    QApplication::processEvents();
    QTest::keyClick(f.Button2, Qt::Key_P, Qt::ControlModifier);
    // The theory page is printed over the first file. Its picture brings no text of its own into
    // the PDF, so the caption is the only line.
    if (!text.isEmpty())
        QCOMPARE(PdfLines(printTo), QStringList{"Theorie, " + Today()});

    // "Werte speichern" on the W plot.
    driver.OpenCalculator();
    QApplication::processEvents();
    // The right press makes the W plot the menu's target, and the entry is then clicked with the
    // menu hidden again.
    QTest::mousePress(&driver.WPlot(), Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
    f.Menu()->hide();
    dialogAnswer = QStringLiteral("Werte");
    f.Menu()->Items()[3]->Click();
    QVERIFY(fx.Errors().isEmpty());
    QCOMPARE(choices.size(), 1); // answered "Alle Werte"
    const QList<QByteArray> lines = CsvContents(Data() + "/Werte.csv").split('\n');
    // The header, 100001 samples and the empty rest after the last line end.
    QCOMPARE(lines.size(), 100000 + 3);
    QCOMPARE(lines[0], QByteArray("r in pm;W(r);Psi(r)"));
    const QList<QByteArray> last = lines[100001].split(';');
    QCOMPARE(last.size(), 3);
    long double w = 0, psi = 0;
    QVERIFY(rtl::TryTextToFloat(last[1].toStdString(), w));
    QVERIFY(rtl::TryTextToFloat(last[2].toStdString(), psi));
    // Read back from the file, both numbers must have the bits the plots hold, with W in the
    // second column and Psi in the third.
    QVERIFY(SameBits(w, driver.WPlot().Values(100000)));
    QVERIFY(SameBits(psi, driver.PsiPlot().Values(100000)));
    fx.TearDown();
}

QTEST_MAIN(TestWorksheet)
#include "tst_worksheet.moc"
