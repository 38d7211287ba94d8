#include "Printers.h"
#include "Forms.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

#include <algorithm>

namespace vcl {

namespace {

TPrintDialogResponder gResponder;

// Qt's print dialog opens too narrow for the file it proposes to print to:
// widened as it shows, as far as the screen allows, so the whole path can
// be read.
class WidenPrintDialog : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *dialog = qobject_cast<QPrintDialog *>(watched))
                Widen(*dialog);
        return false;
    }

private:
    static void Widen(QPrintDialog &dialog)
    {
        const auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
        const QScreen *screen = dialog.screen();
        if (!file || !screen)
            return;
        // The frame and the cursor take about a character.
        const int missing = file->fontMetrics().horizontalAdvance(file->text()) +
                            2 * file->fontMetrics().averageCharWidth() - file->width();
        if (missing > 0)
            dialog.resize(std::min(dialog.width() + missing, screen->availableGeometry().width() * 9 / 10),
                          dialog.height());
    }
};

} // namespace

void SetPrintDialogResponder(TPrintDialogResponder responder) { gResponder = std::move(responder); }

bool PrintWithPreview(QPrinter &printer, const std::function<void(QPrinter &printer)> &paint)
{
    if (gResponder) {
        if (!gResponder(printer))
            return false;
        paint(printer);
        return true;
    }
    QPrintPreviewDialog dialog(&printer, QApplication::activeWindow());
    // The print dialog is the preview's own, made when its print button is
    // pressed.
    WidenPrintDialog widen;
    qApp->installEventFilter(&widen);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&paint](QPrinter *target) { paint(*target); });
    TModalScope modal;
    return dialog.exec() == QDialog::Accepted;
}

} // namespace vcl
