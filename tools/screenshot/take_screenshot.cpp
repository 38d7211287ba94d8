// Writes a picture of the real window after "automatisch" for hydrogen: the
// screenshot of the README and of the metainfo.
// Usage: cmake --build build --target screenshot (writes docs/screenshot.png)

#include <start/ProgramStart.h>
#include <model/Calculation.h>
#include <window/URadivon.h>

#include <rtl/SysUtils.h>
#include <vcl/Dialogs.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: %s <Bild.png>\n", argv[0]);
        return 2;
    }
    const TProgramStart start;
    // As in a German classroom, whatever the machine's locale.
    rtl::SetDecimalSeparator(',');
    // Any box would be a fault here; none may wait for an answer.
    QStringList boxes;
    vcl::SetBoxResponder([&boxes](const vcl::TBoxRequest &r) {
        boxes << r.text;
        return vcl::mrNo;
    });

    model::Calculation calculation;
    TForm1 form(calculation);
    form.showMaximized();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    form.PageControl1->SetActivePage(form.TabSheet2);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QApplication::processEvents();
    if (!boxes.isEmpty()) {
        std::fprintf(stderr, "Unerwartete Meldung: %s\n", qUtf8Printable(boxes.join(QStringLiteral(" | "))));
        return 1;
    }

    const QImage picture = form.grab().toImage();
    if (!picture.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "%s kann nicht geschrieben werden.\n", argv[1]);
        return 1;
    }
    return 0;
}
