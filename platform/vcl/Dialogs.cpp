#include "Dialogs.h"
#include "Forms.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace vcl {

namespace {
TBoxResponder gResponder;
int gBeeps = 0;

QWidget *ActiveParent() { return QApplication::activeWindow(); }
} // namespace

void SetBoxResponder(TBoxResponder responder) { gResponder = std::move(responder); }

void ShowErrorBox(const QString &caption, const QString &text)
{
    if (gResponder) {
        gResponder({TBoxKind::Error, caption, text});
        return;
    }
    TModalScope modal;
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, ActiveParent());
    box.exec();
}

bool Confirm(const QString &text)
{
    if (gResponder)
        return gResponder({TBoxKind::Confirmation, QStringLiteral("Bestätigen"), text}) == mrYes;
    TModalScope modal;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Bestätigen"), text, QMessageBox::NoButton, ActiveParent());
    QPushButton *yes = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void MessageBeep()
{
    ++gBeeps;
    QApplication::beep();
}

int BeepCount() { return gBeeps; }

} // namespace vcl
