/*
 * Runs event handlers behind one exception barrier and turns what escapes them into a modal error
 * box. An exception leaving the outermost handler passes from Dispatch through HandleException and
 * ShowErrorBox to RunBox, which asks an installed responder or shows the box. The handler depth,
 * the responder and the count of open error boxes are static state shared by these calls.
 */
#include "Application.h"

#include <rtl/SysUtils.h>

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace vcl {

namespace {
TBoxResponder gResponder;
int gOpenErrorBoxes = 0;

// The run-time library's own messages, which it keeps in German.
const char *const kLibraryMessages[] = {
    QT_TRANSLATE_NOOP("rtl", "Gleitkommadivision durch Null"),
    QT_TRANSLATE_NOOP("rtl", "Ungültige Gleitkommaoperation"),
    QT_TRANSLATE_NOOP("rtl", "Gleitkommaüberlauf"),
};

QString LibraryMessage(const std::string &message)
{
    // Only an exact match is translated; other texts pass through unchanged, read as UTF-8.
    for (const char *known : kLibraryMessages)
        if (message == known)
            return QCoreApplication::translate("rtl", known);
    return QString::fromStdString(message);
}

} // namespace

void SetBoxResponder(TBoxResponder responder) { gResponder = std::move(responder); }

TModalResult RunBox(const TBoxRequest &request, const std::function<TModalResult()> &show)
{
    TModalScope modal;
    if (gResponder)
        return gResponder(request);
    return show();
}

void ShowErrorBox(const QString &caption, const QString &text)
{
    // The destructor lowers the count even when the responder or the box throws.
    struct Count {
        Count() { ++gOpenErrorBoxes; }
        ~Count() { --gOpenErrorBoxes; }
        Count(const Count &) = delete;
        Count &operator=(const Count &) = delete;
    } open;
    RunBox({TBoxKind::Error, caption, text}, [&] {
        QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
        return mrOk;
    });
}

bool TApplication::Dispatch(const std::function<void()> &handler)
{
    if (FDepth > 0) {
        handler();
        return true;
    }
    ++FDepth;
    try {
        handler();
    } catch (...) {
        // Reset before HandleException: the box's TModalScope restores the depth it found, and a
        // leftover 1 would make later handlers run unguarded, as if nested.
        FDepth = 0;
        HandleException(std::current_exception());
        return false;
    }
    --FDepth;
    return true;
}

QString ErrorBoxText(const QString &message)
{
    // Compares character codes: "Fehler" gains a dot, while "Fertig!" and "(leer)" stay, since "!"
    // and ")" sort before ".".
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void TApplication::HandleException(const std::exception_ptr &error)
{
    QString message;
    try {
        std::rethrow_exception(error);
    } catch (const rtl::Exception &e) {
        message = LibraryMessage(e.Message());
    } catch (const std::exception &e) {
        message = QString::fromLocal8Bit(e.what());
    } catch (...) {
        message = QCoreApplication::translate("vcl::TApplication", "Unbekannter Fehler");
    }
    // The user is reading one already; a handler that its loop delivered
    // must not stack a second box on it.
    if (gOpenErrorBoxes > 0)
        return;
    ShowErrorBox(Title(), ErrorBoxText(message));
}

QString TApplication::Title()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

} // namespace vcl
