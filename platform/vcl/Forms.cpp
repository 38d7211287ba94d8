#include "Forms.h"
#include "Dialogs.h"

#include <SysUtils.h>

#include <QCoreApplication>
#include <QFileInfo>

namespace vcl {

void TApplication::Dispatch(const std::function<void()> &handler)
{
    if (FDepth > 0) {
        handler();
        return;
    }
    ++FDepth;
    try {
        handler();
    } catch (...) {
        FDepth = 0;
        HandleException(std::current_exception());
        return;
    }
    --FDepth;
}

QString ErrorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back() > QChar('.'))
        return message + QLatin1Char('.');
    return message;
}

void TApplication::HandleException(const std::exception_ptr &error)
{
    QString message;
    try {
        std::rethrow_exception(error);
    } catch (const rtl::Exception &e) {
        message = QString::fromStdString(e.Message());
    } catch (const std::exception &e) {
        message = QString::fromLocal8Bit(e.what());
    } catch (...) {
        message = QStringLiteral("Unbekannter Fehler");
    }
    ShowErrorBox(Title(), ErrorBoxText(message));
}

QString TApplication::Title()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

} // namespace vcl
