#include "Forms.h"
#include "Dialogs.h"
#include "ComCtrls.h"

#include <rtl/SysUtils.h>

#include <QCoreApplication>
#include <QCloseEvent>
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

TForm::TForm(QWidget *parent) : TControlT<QWidget>(parent) {}

void TForm::SetBoundsNow(int left, int top, int width, int height)
{
    setGeometry(left, top, width, height);
    Realign();
}

void TForm::Realign()
{
    if (size() == FAlignedSize)
        return;
    FAlignedSize = size();
    AlignChildren(this);
    if (OnResize)
        TApplication::Dispatch([this] { OnResize(this); });
}

void TForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Realign();
}

void TForm::closeEvent(QCloseEvent *event)
{
    bool canClose = true;
    if (OnCloseQuery) {
        canClose = false;
        TApplication::Dispatch([&] {
            bool answer = true;
            OnCloseQuery(this, answer);
            canClose = answer;
        });
    }
    if (canClose)
        event->accept();
    else
        event->ignore();
}

TScrollBox::TScrollBox(QWidget *parent) : TControlT<QScrollArea>(parent)
{
    setWidgetResizable(false);
    setFrameShape(QFrame::StyledPanel);
}

} // namespace vcl
