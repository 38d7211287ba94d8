/*
 * Checks picture export end to end: the right-click menu, the save dialog, the choice of format
 * from the typed name, the overwrite question and the write to disk. Most tests set a canned
 * dialog answer, pick the save command through ChooseSave, and then inspect the recorded dialog
 * requests, the message boxes and the files in "Daten". Results are judged by the bytes on disk,
 * with small helpers that read BMP fields, JPEG markers and quantisation tables. Each test gets
 * its own temporary program folder, window and menu from init, and cleanup takes them down again.
 * Faults planted in the file layer are process-wide state, so a test that sets one has to clear it
 * before the next save.
 */
#include <plots/UFunction.h>
#include "DialogResponder.h"
#include "FileHelpers.h"
#include <export/SaveFileName.h>
#include <export/UMyPopupmenu.h>

#include <vcl/Dialogs.h>
#include <vcl/ExtDlgs.h>
#include <vcl/Forms.h>
#include <vcl/PictureIO.h>
#include <rtl/SysUtils.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <cstdio>
#include <memory>
#include <optional>

#include <jpeglib.h>
#include <jerror.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// "bmp", "jpeg", "png" or empty, by the file's own bytes.
QByteArray FormatOf(const QString &path)
{
    QImageReader r(path);
    // Without this the reader goes by the suffix first, and a JPEG saved under a wrong name could
    // pass for what its name says.
    r.setDecideFormatFromContent(true);
    // A missing, empty or unreadable file gives an empty array, so comparing with an expected
    // format also proves the file exists.
    return r.canRead() ? r.format() : QByteArray();
}

// Reads an unsigned little-endian number of up to four bytes. The caller must make sure that at +
// bytes lies within b. The bytes 28 00 00 00 give 40.
quint32 Le(const QByteArray &b, int at, int bytes)
{
    quint32 v = 0;
    // Starts at the highest byte, so each shift moves the more significant part up. The cast to
    // uchar keeps bytes from 0x80 on from being sign-extended.
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | static_cast<uchar>(b[at + i]);
    return v;
}

// The marker codes of a JPEG file up to its first scan.
QList<int> MarkersBeforeScan(const QByteArray &b)
{
    QList<int> markers;
    // Skips the two bytes of the start-of-image marker, which has no length field.
    int at = 2;
    // Four bytes are needed for each step, two for the marker and two for its length; a cut-off
    // file or a byte other than 0xFF ends the walk with what was found so far.
    while (at + 4 <= b.size() && static_cast<uchar>(b[at]) == 0xFF) {
        const int code = static_cast<uchar>(b[at + 1]);
        markers << code;
        // Start of scan: entropy-coded data follows, which can't be walked by segment lengths.
        if (code == 0xDA)
            break;
        // The big-endian length counts its own two bytes but not the marker. FF E0 00 10 at offset
        // 2 has length 16, so the next marker is at 2 + 2 + 16 = 20.
        at += 2 + (static_cast<uchar>(b[at + 2]) << 8 | static_cast<uchar>(b[at + 3]));
    }
    return markers;
}

// --- libjpeg on the reading side: plain C data between setjmp and longjmp.

struct JpegErrors {
    // Must stay the first member: libjpeg knows only a pointer to this part, and JumpOnError casts
    // it back to the whole struct.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit doesn't return. The jump lands in ReadHeader's setjmp, which
// must still be on the stack.
void JumpOnError(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegErrors *>(cinfo->err)->jump, 1); }

// Plain copies of the header values, valid after the libjpeg object is gone. The two tables are
// filled only when ReadHeader returns true.
struct JpegHeader {
    bool jfif;
    bool progressive;
    int components;
    J_COLOR_SPACE space;
    int width, height;
    unsigned short luma[DCTSIZE2], chroma[DCTSIZE2]; // natural order
};

// Returns false for a file libjpeg rejects and also for one lacking either of the first two
// quantisation tables, as a greyscale JPEG may; in that second case the other fields are filled
// all the same.
bool ReadHeader(const QByteArray &file, JpegHeader *h)
{
    jpeg_decompress_struct d;
    JpegErrors err;
    d.err = jpeg_std_error(&err.pub);
    // Has to follow jpeg_std_error, which fills in all handlers, including an error_exit that
    // would end the whole test program.
    err.pub.error_exit = JumpOnError;
    // Set before the first libjpeg call that can fail. Keep objects with destructors out of the
    // code below, since longjmp would skip them.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&d);
        return false;
    }
    jpeg_create_decompress(&d);
    // libjpeg reads straight from this buffer without copying it, so file must stay unchanged
    // until the object is destroyed.
    jpeg_mem_src(&d, reinterpret_cast<const unsigned char *>(file.constData()), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&d, TRUE);
    h->jfif = d.saw_JFIF_marker;
    h->progressive = d.progressive_mode;
    h->components = d.num_components;
    h->space = d.jpeg_color_space;
    h->width = static_cast<int>(d.image_width);
    h->height = static_cast<int>(d.image_height);
    const bool both = d.quant_tbl_ptrs[0] && d.quant_tbl_ptrs[1];
    // The tables belong to d and are freed with it, hence the copy before the destroy call.
    for (int i = 0; both && i < DCTSIZE2; ++i) {
        h->luma[i] = d.quant_tbl_ptrs[0]->quantval[i];
        h->chroma[i] = d.quant_tbl_ptrs[1]->quantval[i];
    }
    jpeg_destroy_decompress(&d);
    return both;
}

// What libjpeg itself makes of quality 90 with baseline tables.
void Quality90Tables(unsigned short luma[DCTSIZE2], unsigned short chroma[DCTSIZE2])
{
    // Nothing is compressed here. The object is only set up far enough for libjpeg to compute its
    // tables, which then serve as the reference for the exported file.
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    // jpeg_set_defaults derives its settings from the input colour space, so this must be set
    // first.
    c.in_color_space = JCS_RGB;
    c.input_components = 3;
    jpeg_set_defaults(&c);
    // Comes after the defaults, which would put their own quality back. TRUE limits the entries to
    // 255, as baseline JPEG demands.
    jpeg_set_quality(&c, 90, TRUE);
    for (int i = 0; i < DCTSIZE2; ++i) {
        luma[i] = c.quant_tbl_ptrs[0]->quantval[i];
        chroma[i] = c.quant_tbl_ptrs[1]->quantval[i];
    }
    jpeg_destroy_compress(&c);
}

// A plot as the program draws one: white, framed, two filled blocks of the
// plot's colours and a red curve; odd width so BMP rows need padding.
void DrawPlot(TFunction &plot)
{
    // jpegIsBaselineJfifAtQuality90 samples the centres of the two blocks, so moving them means
    // changing the sampled points as well.
    vcl::TCanvas &c = plot.Canvas();
    c.Brush().Color = vcl::clWhite;
    c.Rectangle(0, 0, plot.Width(), plot.Height());
    c.Brush().Color = vcl::clRed;
    c.Rectangle(20, 20, 80, 80);
    c.Brush().Color = vcl::clBlue;
    c.Rectangle(100, 20, 160, 80);
    // Back to white, so the blue of the second block isn't left behind as the canvas's brush
    // colour.
    c.Brush().Color = vcl::clWhite;
    c.Pen().Color = vcl::clRed;
    c.MoveTo(10, 160);
    // The remainder keeps the curve between y = 100 and 159, below the blocks. At x = 10 it is 100
    // + 100 % 60 = 140.
    for (int x = 10; x < plot.Width() - 10; x += 7)
        c.LineTo(x, 100 + (x * x) % 60);
    c.Pen().Color = vcl::clBlack;
}

// The 32-bit theory picture: black on white with a grey band.
QImage TheoryPicture()
{
    // At 123 pixels a 24-bit row takes 369 bytes and is padded to 372, so a writer that forgets
    // the padding is caught here too.
    QImage img(123, 77, QImage::Format_ARGB32);
    img.fill(Qt::white);
    // Stripes three pixels wide: x = 5 gives 5 / 3 = 1 and is black, x = 6 to 8 give 2 and are
    // grey.
    for (int y = 10; y < 20; ++y)
        for (int x = 5; x < 118; ++x)
            img.setPixel(x, y, (x / 3) % 2 ? qRgb(0, 0, 0) : qRgb(128, 128, 128));
    return img;
}

// Tells a replaced file from one rewritten in place: renaming a new file over the old one changes
// the inode, writing into the old one doesn't. Gives 0 if the file can't be examined.
ino_t InodeOf(const QString &path)
{
    struct stat st {};
    return stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Root isn't held back by the permission bits, so the read-only rows of failedSave would prove
// nothing.
bool RunningAsRoot() { return geteuid() == 0; }

} // namespace

// Needed for use as a test data column and in QFETCH.
Q_DECLARE_METATYPE(vcl::TModalResult)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestExport : public QObject, private TDialogResponder {
    Q_OBJECT
private slots:
    // Qt Test calls init and cleanup around every test function, and around every data row, so no
    // row sees files or boxes from another.
    void init();
    void cleanup();

    // A slot with the suffix _data fills the table for the test of the same name, which then runs
    // once for each row.
    void bmpKeepsEveryPixel_data();
    void bmpKeepsEveryPixel();
    void jpegIsBaselineJfifAtQuality90();

    void menuOpensAtPressedPoint();
    void offeredNameAndType_data();
    void offeredNameAndType();
    void typedName_data();
    void typedName();
    void overwrite_data();
    void overwrite();
    void nothingChosen_data();
    void nothingChosen();
    void failedSave_data();
    void failedSave();
    void realDialog();
    void realDialogShowsWholeFolder();
    void injectedWriteFailure_data();
    void injectedWriteFailure();
    void atomicWriteOfAnyData();
    void atomicWriteInParts_data();
    void atomicWriteInParts();

private:
    // Only builds the path; a test that needs the folder before the first save makes it itself.
    QString Data() const { return dir->path() + QStringLiteral("/Daten"); }
    // Right-click on target, then "Bild speichern".
    void ChooseSave(vcl::TImage *target)
    {
        // The menu remembers the target it was opened for, and the click acts on that one. The
        // click returns only after the dialog and any boxes have been answered.
        menu->PopupFor(0, 0, target);
        menu->hide();
        menu->Items()[0]->Click();
    }

    std::unique_ptr<QTemporaryDir> dir;
    // A save moves the process's current folder into "Daten", so the one from before is kept here
    // for cleanup.
    QString savedCurrent;
    // plot and theory are constructed with this window, and cleanup deletes neither by itself.
    // menu has no such parent and is deleted separately.
    QWidget *window = nullptr;
    TFunction *plot = nullptr;
    vcl::TImage *theory = nullptr;
    TMyPopupmenu *menu = nullptr;

};

void TestExport::init()
{
    dir = std::make_unique<QTemporaryDir>();
    // A failed check returns from init at once, which is why the pointers start out null: cleanup
    // can then still delete them.
    QVERIFY(dir->isValid());
    savedCurrent = QDir::currentPath();
    // The export looks for "Daten" beside the program, so this sends all output into the temporary
    // folder.
    SetProgramFolder(dir->path());

    window = new QWidget;
    window->resize(500, 400);
    plot = new TFunction(window, 30, 40, 173, 301);
    plot->SetName(QStringLiteral("Psi"));
    DrawPlot(*plot);
    theory = new vcl::TImage(window);
    theory->SetName(QStringLiteral("TextImage"));
    theory->SetPicture(TheoryPicture());
    menu = new TMyPopupmenu;

    InstallResponders();
}

void TestExport::cleanup()
{
    RemoveResponders();
    SetProgramFolder(QString());
    delete menu;
    delete window;
    // Before the folder is removed, so the process isn't left with a deleted folder as its current
    // one.
    QDir::setCurrent(savedCurrent);
    dir.reset();
}

void TestExport::bmpKeepsEveryPixel_data()
{
    // The two sources matter because one is a canvas bitmap and the other a picture with an alpha
    // channel, while the file must hold 24 bits for both.
    QTest::addColumn<bool>("isPlot");
    QTest::newRow("plotBitmap") << true;
    QTest::newRow("32BitTheoryPicture") << false;
}

void TestExport::bmpKeepsEveryPixel()
{
    QFETCH(bool, isPlot);
    const QImage picture = isPlot ? plot->Bitmap() : theory->Bitmap();
    const QString path = dir->filePath(QStringLiteral("x.bmp"));
    vcl::WriteBmp(picture, path);

    const QByteArray b = Contents(path);
    QCOMPARE(b.left(2), QByteArray("BM"));
    // The size stored at offset 2 must match the real one, which also uncovers missing row padding
    // or a truncated file.
    QCOMPARE(Le(b, 2, 4), quint32(b.size()));
    QCOMPARE(Le(b, 14, 4), 40u); // BITMAPINFOHEADER
    QCOMPARE(Le(b, 28, 2), 24u); // bits per pixel
    QCOMPARE(Le(b, 30, 4), 0u);  // BI_RGB, uncompressed

    QImage back(path, "bmp");
    QCOMPARE(back.size(), picture.size());
    // Both sides go to the same format first, since QImage comparison would otherwise be between
    // different pixel formats. BMP is lossless, so equality is exact.
    QCOMPARE(back.convertToFormat(QImage::Format_RGB32), picture.convertToFormat(QImage::Format_RGB32));
}

void TestExport::jpegIsBaselineJfifAtQuality90()
{
    const QImage picture = plot->Bitmap();
    const QString path = dir->filePath(QStringLiteral("x.jpg"));
    vcl::WriteJpeg(picture, path, 90);
    const QByteArray b = Contents(path);

    QCOMPARE(b.left(2), QByteArray("\xFF\xD8"));
    // The JFIF segment must come directly after the start-of-image marker. Its two length bytes
    // sit at 4 and 5, so the identifier begins at 6.
    QCOMPARE(b.mid(2, 2), QByteArray("\xFF\xE0"));
    QCOMPARE(b.mid(6, 5), QByteArray("JFIF\0", 5));
    const QList<int> markers = MarkersBeforeScan(b);
    QVERIFY2(markers.contains(0xC0), "no baseline SOF0");
    // These codes mark extended, progressive, lossless and arithmetic-coded frames, which a
    // baseline-only reader can't open.
    for (int sof : {0xC1, 0xC2, 0xC3, 0xC9, 0xCA})
        QVERIFY(!markers.contains(sof));

    JpegHeader h{};
    QVERIFY(ReadHeader(b, &h));
    QVERIFY(h.jfif);
    QVERIFY(!h.progressive);
    QCOMPARE(h.components, 3);
    QCOMPARE(h.space, JCS_YCbCr);
    QCOMPARE(QSize(h.width, h.height), picture.size());
    unsigned short luma[DCTSIZE2], chroma[DCTSIZE2];
    Quality90Tables(luma, chroma);
    // Quality 90 scales by 200 - 2 * 90 = 20 percent, and libjpeg rounds: (16 * 20 + 50) / 100 =
    // 3. This fixed number guards against an error shared by both sides of the loop below.
    QCOMPARE(int(h.luma[0]), 3); // 16 of the standard table at 20 %
    for (int i = 0; i < DCTSIZE2; ++i) {
        QCOMPARE(h.luma[i], luma[i]);
        QCOMPARE(h.chroma[i], chroma[i]);
    }

    const QImage back = QImage(path, "jpeg").convertToFormat(QImage::Format_RGB32);
    QCOMPARE(back.size(), picture.size());
    // Sums the absolute difference over three channels, so the limit below is 6 * 3 for each
    // pixel.
    long long sum = 0;
    for (int y = 0; y < back.height(); ++y)
        for (int x = 0; x < back.width(); ++x) {
            const QRgb a = back.pixel(x, y), o = picture.pixel(x, y);
            sum += std::abs(qRed(a) - qRed(o)) + std::abs(qGreen(a) - qGreen(o)) + std::abs(qBlue(a) - qBlue(o));
        }
    // Thin red lines on white lose some colour to chroma subsampling; a
    // sheared or swapped picture is off by far more.
    QVERIFY2(sum < 6LL * 3 * back.width() * back.height(), "mean error above 6 per channel");
    // Channels in their places: the block centres keep their colours.
    const QRgb red = back.pixel(50, 50), blue = back.pixel(130, 50);
    QVERIFY(qRed(red) > 230 && qGreen(red) < 25 && qBlue(red) < 25);
    QVERIFY(qBlue(blue) > 230 && qRed(blue) < 25 && qGreen(blue) < 25);
}

void TestExport::menuOpensAtPressedPoint()
{
    QCOMPARE(menu->Items()[0]->Caption(), QString("Bild speichern"));

    window->move(70, 30);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The window has to be on the screen first, since the mapping to global coordinates depends on
    // where it really is.
    const QPoint p = MenuPointFor(plot, 200, 100);
    QCOMPARE(p, plot->mapToGlobal(QPoint(200, 100)));
    // The same point worked out by hand from the window's place and the plot's offset of 30, 40,
    // so the check doesn't rest on mapToGlobal alone.
    QCOMPARE(p, window->geometry().topLeft() + QPoint(30 + 200, 40 + 100));

    menu->PopupFor(p.x(), p.y(), plot);
    QVERIFY(menu->isVisible());
    QCOMPARE(menu->pos(), p);
    menu->hide();
}

void TestExport::offeredNameAndType_data()
{
    QTest::addColumn<bool>("onPlot");
    QTest::addColumn<QString>("name");
    QTest::newRow("psiPlot") << true << "Psi";
    QTest::newRow("theoryPicture") << false << "TextImage";
}

// Taking what the dialog offers writes <name>.jpg in "Daten" beside the
// program, which becomes the current folder.
void TestExport::offeredNameAndType()
{
    QFETCH(bool, onPlot);
    QFETCH(QString, name);
    vcl::TImage *target = onPlot ? static_cast<vcl::TImage *>(plot) : theory;
    vcl::TImage *other = onPlot ? theory : static_cast<vcl::TImage *>(plot);
    menu->PopupFor(0, 0, other); // only the last one counts
    menu->hide();
    // The offered name goes back unchanged and without an extension, like a user who just
    // confirms; the ".jpg" must then come from the export.
    dialogAnswer = name;
    ChooseSave(target);

    QCOMPARE(requests.size(), 1);
    const vcl::TSaveDialogRequest &r = requests[0];
    QCOMPARE(r.initialDir, dir->path() + "/Daten/");
    QCOMPARE(r.filter, QString("Bitmap|*.bmp|JPEG|*.jpg|PNG|*.png|SVG|*.svg|PDF|*.pdf"));
    QCOMPARE(r.defaultExt, QString("jpg"));
    // Filter indexes count from 1, so 2 is JPEG, the second pair in the filter string.
    QCOMPARE(r.filterIndex, 2);
    QCOMPARE(r.fileName, name);
    // Holds even though the test never made the folder: the save creates it and enters it.
    QCOMPARE(QDir::currentPath(), Data());

    QCOMPARE(Entries(Data()), QStringList{name + ".jpg"});
    QCOMPARE(FormatOf(Data() + "/" + name + ".jpg"), QByteArray("jpeg"));
    QCOMPARE(QImage(Data() + "/" + name + ".jpg").size(), target->Bitmap().size());
    QVERIFY(boxes.isEmpty());
}

void TestExport::typedName_data()
{
    // The rule behind the rows: only a dot in the last path component counts as an extension.
    // "Bild." has one and stays as typed, while "alt.bmp/Bild" has none and gets ".jpg". Where the
    // name tells no format, JPEG is written.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written"); // relative to "Daten"
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("bmp") << "Bild.bmp" << "Bild.bmp" << QByteArray("bmp");
    QTest::newRow("upperCaseBmp") << "Bild.BMP" << "Bild.BMP" << QByteArray("bmp");
    QTest::newRow("jpeg") << "Bild.jpeg" << "Bild.jpeg" << QByteArray("jpeg");
    QTest::newRow("png") << "Bild.png" << "Bild.png" << QByteArray("png");
    QTest::newRow("noExtensionGetsJpg") << "Bild" << "Bild.jpg" << QByteArray("jpeg");
    QTest::newRow("bmpWithoutDot") << "bmp" << "bmp.jpg" << QByteArray("jpeg");
    QTest::newRow("trailingDot") << "Bild." << "Bild." << QByteArray("jpeg");
    QTest::newRow("dotInFolderOnly") << "Serie.1/Bild" << "Serie.1/Bild.jpg" << QByteArray("jpeg");
    QTest::newRow("bmpExtensionOfFolderOnly") << "alt.bmp/Bild" << "alt.bmp/Bild.jpg" << QByteArray("jpeg");
}

void TestExport::typedName()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QByteArray, format);
    // Both folders are made for every row, so the entry count at the end is the same whichever one
    // a row uses.
    QVERIFY(QDir().mkpath(Data() + "/Serie.1"));
    QVERIFY(QDir().mkpath(Data() + "/alt.bmp"));
    dialogAnswer = typed;
    ChooseSave(plot);

    QVERIFY(boxes.isEmpty());
    QCOMPARE(FormatOf(Data() + "/" + written), format);
    const QImage back(Data() + "/" + written, format);
    QCOMPARE(back.size(), plot->Bitmap().size());
    // Only the lossless formats can be compared pixel by pixel; for JPEG the format and size have
    // to do.
    if (format == "bmp" || format == "png")
        QCOMPARE(back.convertToFormat(QImage::Format_RGB32), plot->Bitmap());
    // A file inside one of the folders adds no entry to "Daten" itself, so 2 remain; otherwise it
    // makes 3.
    const int inDaten = written.contains('/') ? 2 : 3; // the two folders and the file
    QCOMPARE(Entries(Data()).size(), inDaten);
}

void TestExport::overwrite_data()
{
    QTest::addColumn<vcl::TModalResult>("answer");
    // Empty means that the old file must still be there untouched.
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("yesReplaces") << vcl::mrYes << QByteArray("jpeg");
    QTest::newRow("noKeeps") << vcl::mrNo << QByteArray();
}

void TestExport::overwrite()
{
    QFETCH(vcl::TModalResult, answer);
    QFETCH(QByteArray, format);
    QVERIFY(QDir().mkpath(Data()));
    // These three bytes are no picture at all, so FormatOf can't mistake the old file for a new
    // one.
    Put(Data() + "/Bild.jpg", "alt");
    const ino_t before = InodeOf(Data() + "/Bild.jpg");
    confirmAnswer = answer;
    dialogAnswer = QStringLiteral("Bild.jpg");
    ChooseSave(plot);

    QCOMPARE(requests.size(), 1); // not asked again after No
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].kind, vcl::TBoxKind::Confirmation);
    QCOMPARE(boxes[0].caption, QString("Bestätigen"));
    QCOMPARE(boxes[0].text, QString("Überschreiben?"));
    if (format.isEmpty())
        QCOMPARE(Contents(Data() + "/Bild.jpg"), QByteArray("alt"));
    else
        QCOMPARE(FormatOf(Data() + "/Bild.jpg"), format);
    // Replaced by renaming a complete new file over it, never rewritten in
    // place, so a failure half-way cannot have touched it.
    QCOMPARE(InodeOf(Data() + "/Bild.jpg") != before, !format.isEmpty());
    // Also shows that no temporary file stays behind, whichever answer was given.
    QCOMPARE(Entries(Data()), QStringList{"Bild.jpg"});
}

void TestExport::nothingChosen_data()
{
    QTest::addColumn<std::optional<QString>>("answer");
    // No value stands for a cancelled dialog, an empty string for one confirmed without a name.
    // Both must end quietly.
    QTest::newRow("cancelled") << std::optional<QString>();
    QTest::newRow("emptyName") << std::optional<QString>(QString());
}

void TestExport::nothingChosen()
{
    QFETCH(std::optional<QString>, answer);
    dialogAnswer = answer;
    ChooseSave(plot);

    QCOMPARE(requests.size(), 1);
    QVERIFY(boxes.isEmpty());
    // "Daten" is there although nothing was saved, because it is created before the dialog asks.
    QCOMPARE(Entries(dir->path()), QStringList{"Daten"});
    QCOMPARE(Entries(Data()), QStringList());
    QCOMPARE(QDir::currentPath(), Data());
}

void TestExport::injectedWriteFailure_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("step");       // vcl::TFileStep
    QTest::addColumn<qint64>("written"); // bytes before a write fails; -1: all but the last
    QTest::addColumn<int>("error");
    using S = vcl::TFileStep;
    for (const char *name : {"Bild.bmp", "Bild.jpg"}) {
        const QByteArray ext = QByteArray(name).right(3);
        // Hands back the new row by reference so that the values can be streamed into it; the
        // prefix keeps row names distinct between the two formats.
        const auto row = [&](const char *what) -> QTestData & { return QTest::newRow((ext + "_" + what).constData()); };
        row("open") << name << int(S::Open) << qint64(0) << EACCES;
        row("afterFirstBytes") << name << int(S::Write) << qint64(16) << EIO;
        row("atLastByte") << name << int(S::Write) << qint64(-1) << EIO;
        row("diskFull") << name << int(S::Write) << qint64(4096) << ENOSPC;
        // The data is complete by now and only the last step, putting the new file in place,
        // fails. EXDEV is what rename reports across file systems.
        row("commit") << name << int(S::Commit) << qint64(0) << EXDEV;
    }
}

// The old file stays byte for byte, nothing is left beside it, and the
// next save goes through.
void TestExport::injectedWriteFailure()
{
    QFETCH(QString, typed);
    QFETCH(int, step);
    QFETCH(qint64, written);
    QFETCH(int, error);
    QVERIFY(QDir().mkpath(Data()));
    const QString target = Data() + "/" + typed;
    // Thirteen bytes: ten characters, a zero, 0xFF and the literal's own closing zero. The
    // explicit length is needed, as the array would otherwise end at the first zero.
    const QByteArray old("altes Bild\0\xff", 13);
    Put(target, old);
    const QStringList before = Entries(Data());
    vcl::TFileFault fault{static_cast<vcl::TFileStep>(step), written, error};
    // For a probe of N bytes the fault is set after N - 1, so just the last byte fails. The probe
    // has the same suffix and so the same encoder and size.
    if (written < 0) {
        // Learn the size first: the picture is the same each time.
        dialogAnswer = QStringLiteral("Probe.") + QFileInfo(typed).suffix();
        ChooseSave(plot);
        fault.afterBytes = QFileInfo(Data() + "/" + *dialogAnswer).size() - 1;
        QVERIFY(QFile::remove(Data() + "/" + *dialogAnswer));
        // Starts the count afresh, as the checks below rely on box positions 0 and 1.
        boxes.clear();
    }
    vcl::SetFileFault(fault);
    // A failed QCOMPARE returns from the test early, and the fault would then hit the saves of
    // later tests.
    const auto clear = qScopeGuard([] { vcl::SetFileFault(std::nullopt); });
    dialogAnswer = typed;
    ChooseSave(plot);
    QCOMPARE(boxes.size(), 2); // overwrite?, then the error
    QCOMPARE(boxes[1].kind, vcl::TBoxKind::Error);
    const QString full = QDir::toNativeSeparators(QFileInfo(target).absoluteFilePath());
    // Both values go into one arg call, so a percent sign in the path isn't taken for a
    // placeholder.
    QCOMPARE(boxes[1].text, QStringLiteral("Datei \"%1\" kann nicht erstellt werden. %2.")
                                .arg(full, QString::fromLocal8Bit(std::strerror(error))));
    QCOMPARE(Contents(target), old);
    QCOMPARE(Entries(Data()), before);

    vcl::SetFileFault(std::nullopt);
    boxes.clear();
    // The dialog still answers with the same name, so this repeats the failed save with the fault
    // gone: one question, no error.
    ChooseSave(plot);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].kind, vcl::TBoxKind::Confirmation);
    QCOMPARE(FormatOf(target), QFileInfo(typed).suffix() == "bmp" ? QByteArray("bmp") : QByteArray("jpeg"));
    QCOMPARE(Entries(Data()), before);
}

// The whole-file write that other exports share.
void TestExport::atomicWriteOfAnyData()
{
    const QString target = dir->path() + "/werte.csv";
    vcl::WriteFileAtomically(target, "a;b\n");
    QCOMPARE(Contents(target), QByteArray("a;b\n"));
    // Two of the eight new bytes go through before the failure, so a direct write to the target
    // would have damaged it.
    vcl::SetFileFault(vcl::TFileFault{vcl::TFileStep::Write, 2, ENOSPC});
    QVERIFY_THROWS_EXCEPTION(rtl::Exception, vcl::WriteFileAtomically(target, "neu;neu\n"));
    vcl::SetFileFault(std::nullopt);
    QCOMPARE(Contents(target), QByteArray("a;b\n"));
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{"werte.csv"});
    // Empty data is a valid write and must leave an empty file, not the old content.
    vcl::WriteFileAtomically(target, QByteArray());
    QCOMPARE(Contents(target), QByteArray());
    // Neither target can be written: the first is itself a folder, the second lies in a folder
    // that doesn't exist and isn't created on the way.
    QVERIFY_THROWS_EXCEPTION(rtl::Exception, vcl::WriteFileAtomically(dir->path(), "x"));
    QVERIFY_THROWS_EXCEPTION(rtl::Exception, vcl::WriteFileAtomically(dir->path() + "/fehlt/x.csv", "x"));
}

// A large file goes out in parts; a fault after any byte count, inside a
// part, at its edge or beyond the end, must still leave the old file.
void TestExport::atomicWriteInParts_data()
{
    QTest::addColumn<qint64>("afterBytes");
    // The parts in the test hold 3, 4 and 1 bytes, so they end at 3, 7 and 8. A limit of 5 falls
    // inside the second, 8 is the whole file, and 20 is never reached by the data yet must still
    // fail.
    QTest::newRow("before_the_first_byte") << qint64(0);
    QTest::newRow("inside_the_first_part") << qint64(2);
    QTest::newRow("at_the_first_parts_end") << qint64(3);
    QTest::newRow("inside_the_second_part") << qint64(5);
    QTest::newRow("at_the_last_byte") << qint64(8);
    QTest::newRow("beyond_the_end") << qint64(20);
}

void TestExport::atomicWriteInParts()
{
    QFETCH(qint64, afterBytes);
    const QString target = dir->path() + "/werte.csv";
    vcl::WriteFileAtomically(target, "alt\n");
    const QByteArrayView parts[] = {"abc", "defg", "h"};
    vcl::SetFileFault(vcl::TFileFault{vcl::TFileStep::Write, afterBytes, ENOSPC});
    QVERIFY_THROWS_EXCEPTION(rtl::Exception, vcl::WriteFileAtomically(target, parts));
    vcl::SetFileFault(std::nullopt);
    QCOMPARE(Contents(target), QByteArray("alt\n"));
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{"werte.csv"});
    // The same parts without a fault must arrive complete and in order.
    vcl::WriteFileAtomically(target, parts);
    QCOMPARE(Contents(target), QByteArray("abcdefgh"));
}

void TestExport::failedSave_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("folder");    // made in "Daten" beforehand
    QTest::addColumn<bool>("readOnly");     // that folder
    QTest::addColumn<QString>("existing");  // a file holding "alt"
    QTest::addColumn<bool>("hugePicture");  // wider than JPEG allows
    QTest::addColumn<QString>("message");   // %1: the full file name
    QTest::addColumn<bool>("withReason");   // the system's reason follows

    // The %1 stays open here and is filled in by the test, which alone knows the temporary path.
    const QString create = QStringLiteral("Datei \"%1\" kann nicht erstellt werden. ");
    // The number is libjpeg's own message code, taken from its header rather than written out.
    const QString jpeg = QStringLiteral("JPEG-Fehler #%1.").arg(JERR_IMAGE_TOO_BIG);
    QTest::newRow("targetIsFolderJpeg") << "Bild.jpg" << "Bild.jpg" << false << "" << false << create << true;
    QTest::newRow("targetIsFolderBmp") << "Bild.bmp" << "Bild.bmp" << false << "" << false << create << true;
    QTest::newRow("missingFolder") << "fehlt/Bild.bmp" << "" << false << "" << false << create << true;
    QTest::newRow("readOnlyFolder") << "fest/Bild.jpg" << "fest" << true << "" << false << create << true;
    QTest::newRow("readOnlyFolderKeepsFile")
        << "fest/Bild.bmp" << "fest" << true << "fest/Bild.bmp" << false << create << true;
    QTest::newRow("encoderFailsKeepsFile") << "Bild.jpg" << "" << false << "Bild.jpg" << true << jpeg << false;
}

// The error reaches the error box, nothing is written or replaced, and the
// menu goes on working.
void TestExport::failedSave()
{
    QFETCH(QString, typed);
    QFETCH(QString, folder);
    QFETCH(bool, readOnly);
    QFETCH(QString, existing);
    QFETCH(bool, hugePicture);
    QFETCH(QString, message);
    QFETCH(bool, withReason);
    if (readOnly && RunningAsRoot())
        QSKIP("root writes into read-only folders");

    QVERIFY(QDir().mkpath(Data()));
    if (!folder.isEmpty())
        QVERIFY(QDir().mkpath(Data() + "/" + folder));
    if (!existing.isEmpty())
        Put(Data() + "/" + existing, "alt");
    const QString locked = Data() + "/" + folder;
    // Only after the old file has been put there, which the permission would otherwise prevent.
    if (readOnly)
        QCOMPARE(chmod(QFile::encodeName(locked).constData(), 0555), 0);
    // Gives write permission back however the test ends; without it the file inside couldn't be
    // deleted with the temporary folder.
    const auto unlock = qScopeGuard([&] {
        if (readOnly)
            chmod(QFile::encodeName(locked).constData(), 0755);
    });
    // Taken after all preparation, so any difference later comes from the save.
    const QStringList before = Entries(Data());
    const QStringList beforeInFolder = folder.isEmpty() ? QStringList() : Entries(locked);
    vcl::TImage *target = plot;
    if (hugePicture) {
        // One pixel more than libjpeg accepts, and only two rows high to keep the picture small.
        // The encoder therefore fails, not the file system.
        QImage wide(JPEG_MAX_DIMENSION + 1, 2, QImage::Format_RGB32);
        wide.fill(Qt::white);
        theory->SetPicture(wide);
        target = theory;
    }
    dialogAnswer = typed;
    ChooseSave(target);

    // Points into boxes, so it may be used only until the next save adds to the list.
    const vcl::TBoxRequest *error = nullptr;
    for (const auto &b : boxes)
        if (b.kind == vcl::TBoxKind::Error)
            error = &b;
    QVERIFY(error);
    QCOMPARE(boxes.size(), existing.isEmpty() ? 1 : 2); // a folder is not asked about
    QCOMPARE(error->caption, vcl::TApplication::Title());
    const QString full = QDir::toNativeSeparators(QFileInfo(Data() + "/" + typed).absoluteFilePath());
    // The JPEG message has no placeholder left, and calling arg on it would only produce a
    // warning.
    const QString expected = message.contains("%1") ? message.arg(full) : message;
    // The wording of the system's reason varies, so only the start is compared, along with the
    // fact that something follows it.
    if (withReason) {
        QVERIFY2(error->text.startsWith(expected), qPrintable(error->text));
        QVERIFY2(error->text.size() > expected.size() + 1, qPrintable(error->text));
    } else {
        QCOMPARE(error->text, expected);
    }
    QCOMPARE(Entries(Data()), before);
    if (!folder.isEmpty())
        QCOMPARE(Entries(locked), beforeInFolder);
    if (!existing.isEmpty())
        QCOMPARE(Contents(Data() + "/" + existing), QByteArray("alt"));

    // A new name, so no overwrite question arises, and the plot, since theory may still hold the
    // oversized picture.
    dialogAnswer = QStringLiteral("danach.bmp");
    ChooseSave(plot);
    QCOMPARE(FormatOf(Data() + "/danach.bmp"), QByteArray("bmp"));
}

// The real dialog: its settings, its preview, and Qt adding the default
// extension to a typed name.
void TestExport::realDialog()
{
    // Without a responder the real dialog opens. The next init installs the responders again.
    vcl::SetSaveDialogResponder(nullptr);
    QVERIFY(QDir().mkpath(Data()));
    const QString shown = Data() + "/Vorschau.bmp";
    vcl::WriteBmp(theory->Bitmap(), shown);

    // Values are copied while the dialog is open, because it is gone by the time ChooseSave
    // returns, and checked only afterwards.
    struct Seen {
        bool found = false, nonNative = false, noOverwritePrompt = false, saving = false;
        QStringList filters, shownTypes;
        QString selectedFilter, suffix, folder, name;
        QSize preview;
    } seen;
    QTimer poll;
    poll.setInterval(10);
    // ChooseSave blocks in the dialog's own event loop, so the dialog can be reached only from a
    // timer that runs inside that loop.
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!d)
            return;
        // Stops first, so the steps below run only once even if events are processed meanwhile.
        poll.stop();
        seen.found = true;
        seen.nonNative = d->testOption(QFileDialog::DontUseNativeDialog);
        seen.noOverwritePrompt = d->testOption(QFileDialog::DontConfirmOverwrite);
        seen.saving = d->acceptMode() == QFileDialog::AcceptSave;
        seen.filters = d->nameFilters();
        seen.selectedFilter = d->selectedNameFilter();
        if (auto *types = d->findChild<QComboBox *>(QStringLiteral("fileTypeCombo")))
            for (int i = 0; i < types->count(); ++i)
                seen.shownTypes << types->itemText(i);
        seen.suffix = d->defaultSuffix();
        // The temporary folder may be reached through a symbolic link, so both sides are compared
        // in canonical form.
        seen.folder = QFileInfo(d->directory().absolutePath()).canonicalFilePath();
        auto *edit = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        seen.name = edit ? edit->text() : QString();
        if (auto *label = d->findChild<QLabel *>(QStringLiteral("preview"))) {
            // Sends the signal Qt emits when a file is highlighted, which is what the preview
            // listens to.
            emit d->currentChanged(shown);
            seen.preview = label->pixmap().size();
        }
        if (edit)
            edit->setText(QStringLiteral("Bild"));
        // accept is protected in QFileDialog but public in QDialog; being virtual, the call still
        // reaches the file dialog's version.
        static_cast<QDialog *>(d)->accept(); // QFileDialog's own accept, with the default suffix
        // If the dialog refused the name it would stay open and ChooseSave would never return.
        if (d->isVisible())
            d->reject();
    });
    poll.start();
    ChooseSave(plot);

    QVERIFY(seen.found);
    QVERIFY(seen.nonNative);
    QVERIFY(seen.noOverwritePrompt);
    QVERIFY(seen.saving);
    QCOMPARE(seen.filters,
             (QStringList{"Bitmap (*.bmp)", "JPEG (*.jpg)", "PNG (*.png)", "SVG (*.svg)", "PDF (*.pdf)"}));
    // The combo box shows the bare names while the filters keep their patterns, so the two are
    // checked apart.
    QCOMPARE(seen.shownTypes, (QStringList{"Bitmap", "JPEG", "PNG", "SVG", "PDF"}));
    QCOMPARE(seen.selectedFilter, QString("JPEG"));
    QCOMPARE(seen.suffix, QString("jpg"));
    QCOMPARE(seen.folder, QFileInfo(Data()).canonicalFilePath());
    QCOMPARE(seen.name, QString("Psi"));
    QCOMPARE(seen.preview, theory->Bitmap().size()); // small enough to show unscaled
    QVERIFY(boxes.isEmpty());
    QCOMPARE(FormatOf(Data() + "/Bild.jpg"), QByteArray("jpeg"));
}

// The dialog opens wide enough to show the whole folder in "Suchen in:"
// (Qt's own size shows "…aten" of it), and stays on the screen.
void TestExport::realDialogShowsWholeFolder()
{
    vcl::SetSaveDialogResponder(nullptr);
    // A longer path with a space in it, which needs more room than the plain temporary folder. It
    // replaces the program folder set in init.
    const QString program = dir->path() + QStringLiteral("/Physik 10b/Wasserstoff");
    QVERIFY(QDir().mkpath(program));
    SetProgramFolder(program);
    struct Seen {
        QString shown;
        int room = 0, needed = 0;
        QRect frame, screen;
    } seen;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!d)
            return;
        poll.stop();
        if (auto *lookIn = d->findChild<QComboBox *>(QStringLiteral("lookInCombo"))) {
            // Rebuilt from the widget's public properties, because its own initStyleOption is
            // protected. The style then tells how wide the text field is.
            QStyleOptionComboBox option;
            option.initFrom(lookIn);
            option.editable = lookIn->isEditable();
            option.frame = lookIn->hasFrame();
            seen.shown = lookIn->currentText();
            // The icon shares the field with the text, so its width and 4 pixels of spacing come
            // off what is left for the path.
            seen.room = lookIn->style()
                            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, lookIn)
                            .width() -
                        lookIn->iconSize().width() - 4;
            seen.needed = lookIn->fontMetrics().horizontalAdvance(seen.shown);
        }
        seen.frame = d->geometry();
        seen.screen = d->screen()->availableGeometry();
        // Cancels, as only the layout matters here; no box may appear after that.
        d->reject();
    });
    poll.start();
    ChooseSave(plot);

    QCOMPARE(seen.shown, QDir::toNativeSeparators(program + QStringLiteral("/Daten")));
    QVERIFY2(seen.room >= seen.needed, qPrintable(QStringLiteral("%1 of %2 px").arg(seen.room).arg(seen.needed)));
    QVERIFY(seen.screen.contains(seen.frame));
    QVERIFY(boxes.isEmpty());
}

// Supplies main with a QApplication, which the widgets and dialogs need. The moc output is
// included below because the class with Q_OBJECT is defined in a source file, not a header.
QTEST_MAIN(TestExport)
#include "tst_export.moc"
