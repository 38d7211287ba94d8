/*
 * Asks yes/no questions through RunBox and counts beeps. Confirm hands RunBox both a description
 * of the question and a callback that builds and runs the real box, then reduces the result to a
 * bool.
 */
#include "Dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace vcl {

namespace {
int gBeeps = 0;
} // namespace

bool Confirm(const QString &text)
{
    const QString caption = QCoreApplication::translate("vcl::Confirm", "Bestätigen");
    return RunBox({TBoxKind::Confirmation, caption, text}, [&] {
               QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton,
                               QApplication::activeWindow());
               QPushButton *yes = box.addButton(QCoreApplication::translate("vcl::Confirm", "&Ja"), QMessageBox::YesRole);
               QPushButton *no = box.addButton(QCoreApplication::translate("vcl::Confirm", "&Nein"), QMessageBox::NoRole);
               box.setDefaultButton(yes);
               box.setEscapeButton(no);
               box.exec();
               // Only the yes button gives mrYes; Escape counts as a click on no, so dismissing
               // the box never confirms.
               return box.clickedButton() == yes ? mrYes : mrNo;
           }) == mrYes;
}

void MessageBeep()
{
    // Counted before the beep, so the count doesn't depend on audible sound.
    ++gBeeps;
    QApplication::beep();
}

int BeepCount() { return gBeeps; }

} // namespace vcl
