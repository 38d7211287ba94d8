#include "ExtCtrls.h"
#include "Application.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>

#include <cmath>

namespace vcl {

TShiftState ShiftStateOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    TShiftState s = 0;
    if (modifiers & Qt::ShiftModifier)
        s |= ssShift;
    if (modifiers & Qt::AltModifier)
        s |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        s |= ssCtrl;
    if (buttons & Qt::LeftButton)
        s |= ssLeft;
    if (buttons & Qt::RightButton)
        s |= ssRight;
    if (buttons & Qt::MiddleButton)
        s |= ssMiddle;
    return s;
}

// --- TImage -------------------------------------------------------------

namespace {

bool Whole(qreal factor) { return factor == std::floor(factor); }

// The device pixels a picture covers on a screen scaled by factor.
QSize DeviceSize(QSize picture, qreal factor)
{
    return {qRound(picture.width() * factor), qRound(picture.height() * factor)};
}

// New bitmaps of one size share one white picture until they are first
// drawn on (QImage copies on the first write), so plots of the same size
// cost one fill at the start, not one each.
QImage &SharedWhite()
{
    static QImage white;
    return white;
}

QImage WhiteBitmap(QSize size)
{
    QImage &white = SharedWhite();
    if (white.size() != size) {
        white = QImage(size, QImage::Format_RGB32);
        white.fill(Qt::white);
    }
    return white;
}

// Once every bitmap has left it, nobody needs it any more.
void ReleaseSharedWhite()
{
    QImage &white = SharedWhite();
    if (!white.isNull() && white.isDetached())
        white = QImage();
}

} // namespace

TImage::TImage(QWidget *parent) : TControlT<QWidget>(parent)
{
    setAttribute(Qt::WA_StaticContents);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

TImage::~TImage() = default;

TCanvas &TImage::Canvas()
{
    RunWaitingDrawing();
    if (!FCanvas) {
        if (FBitmap.isNull())
            FBitmap = WhiteBitmap(QSize(std::max(1, width()), std::max(1, height())));
        const qreal factor = FDisplayScale > 0 ? FDisplayScale : devicePixelRatioF();
        // The display starts as the bitmap as it stands (white when new),
        // so that drawing on a loaded picture keeps the two alike.
        if (factor > 1) {
            FDisplay = FBitmap.convertToFormat(QImage::Format_RGB32).scaled(DeviceSize(FBitmap.size(), factor));
            FCanvas = std::make_unique<TCanvas>(FBitmap, FDisplay, factor);
        } else {
            FDisplay = QImage();
            FCanvas = std::make_unique<TCanvas>(FBitmap);
        }
        FCanvas->SetOnChange([this] { update(); });
    }
    return *FCanvas;
}

void TImage::SetPicture(const QImage &picture, const QImage &finer)
{
    FWaiting = nullptr;
    FCanvas.reset();
    FDisplay = finer;
    FFiner = finer;
    FFinerFile.clear();
    FBitmap = picture;
    if (FAutoSize)
        resize(picture.size());
    update();
}

void TImage::SetPicture(const QImage &picture, const QString &finerFile)
{
    SetPicture(picture);
    FFinerFile = finerFile;
}

void TImage::DrawWhenWanted(std::function<void(TCanvas &)> draw)
{
    RunWaitingDrawing();
    FWaiting = std::move(draw);
    update();
}

void TImage::RunWaitingDrawing() const
{
    if (!FWaiting)
        return;
    const std::function<void(TCanvas &)> draw = std::move(FWaiting);
    FWaiting = nullptr;
    auto *self = const_cast<TImage *>(this);
    draw(self->Canvas());
}

void TImage::FitFiner(qreal dpr)
{
    // Decoding the finer picture costs more than the rest of the start-up;
    // only a screen that can show it pays for it.
    if (!FFinerFile.isEmpty()) {
        FFiner = QImage(FFinerFile);
        FDisplay = FFiner;
        FFinerFile.clear();
    }
    const QSize device = DeviceSize(FBitmap.size(), dpr);
    if (FFiner.isNull() || FDisplay.size() == device)
        return;
    if (Whole(dpr) || FFiner.size() == device) {
        FDisplay = FFiner;
        return;
    }
    // Scaled down from the finer picture its lines and letters stay sharp,
    // where blocks of uneven size from the picture itself would not.
    FDisplay = FFiner.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    FDisplay.setDevicePixelRatio(dpr);
}

void TImage::paintEvent(QPaintEvent *)
{
    RunWaitingDrawing();
    ReleaseSharedWhite();
    if (FBitmap.isNull())
        return;
    const qreal dpr = devicePixelRatioF();
    // A canvas in use owns the display.
    if (!FCanvas && dpr > 1)
        FitFiner(dpr);
    QPainter p(this);
    // The finer drawing where there is one; otherwise, on a scaled screen,
    // each bitmap pixel becomes a block of device pixels: never blurred.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QTransform device = p.deviceTransform();
    if (FDisplay.isNull() || FDisplay.size() != DeviceSize(FBitmap.size(), dpr) ||
        device.type() > QTransform::TxScale) {
        p.drawImage(0, 0, FBitmap);
        return;
    }
    // One image pixel on one device pixel: the top-left corner on the
    // device pixel nearest to it, however the widget's edge falls between
    // device pixels at a factor that is not whole.
    const QPointF corner = device.map(QPointF(0, 0));
    const QTransform onDevice = QTransform::fromTranslate(std::round(corner.x()), std::round(corner.y()));
    p.setWorldTransform(onDevice * (p.worldTransform().inverted() * device).inverted());
    // In pixels, whatever ratio the image itself carries (a file named @2x).
    p.drawImage(QRect(QPoint(0, 0), FDisplay.size()), FDisplay, FDisplay.rect());
}

void TImage::mousePressEvent(QMouseEvent *event)
{
    if (!OnMouseDown)
        return;
    TMouseButton button = mbLeft;
    if (event->button() == Qt::RightButton)
        button = mbRight;
    else if (event->button() == Qt::MiddleButton)
        button = mbMiddle;
    const TShiftState shift = ShiftStateOf(event->buttons(), event->modifiers());
    const QPoint pos = event->position().toPoint();
    TApplication::Dispatch([&] { OnMouseDown(this, button, shift, pos.x(), pos.y()); });
}

// --- TPanel, TLabel -------------------------------------------------------

TPanel::TPanel(QWidget *parent) : TControlT<QFrame>(parent)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(1);
}

TLabel::TLabel(const QString &caption, QWidget *parent) : TControlT<QLabel>(caption, parent)
{
    adjustSize();
}

// --- TLabeledEdit -------------------------------------------------------

TLabeledEdit::TLabeledEdit(const QString &label, TLabelPosition position, int spacing, QWidget *parent)
    : TControlT<QLineEdit>(parent), FLabel(new QLabel(label, parent)), FPosition(position), FSpacing(spacing)
{
    FLabel->setBuddy(this);
    FLabel->adjustSize();
    PlaceLabel();
}

void TLabeledEdit::PlaceLabel()
{
    FLabel->adjustSize();
    if (FPosition == TLabelPosition::lpAbove)
        FLabel->move(x(), y() - FLabel->height() - FSpacing);
    else
        FLabel->move(x() - FLabel->width() - FSpacing, y() + (height() - FLabel->height()) / 2);
}

void TLabeledEdit::moveEvent(QMoveEvent *event)
{
    QLineEdit::moveEvent(event);
    PlaceLabel();
}

void TLabeledEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    PlaceLabel();
}

void TLabeledEdit::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        PlaceLabel();
}

// --- TRadioGroup ----------------------------------------------------------

TRadioGroup::TRadioGroup(const QStringList &items, int columns, QWidget *parent)
    : TControlT<QFrame>(parent), FGroup(new QButtonGroup(this)), FColumns(columns)
{
    setFrameShape(QFrame::StyledPanel);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items[i], this);
        FGroup->addButton(b, i);
        b->installEventFilter(this);
    }
    // Fires only when the choice changes, as the platform's radio group does.
    connect(FGroup, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (!checked || id == FIndex)
            return;
        FIndex = id;
        KeepOneTabStop();
        Fire(OnClick, this);
    });
    Arrange();
}

void TRadioGroup::KeepOneTabStop()
{
    for (QAbstractButton *b : FGroup->buttons())
        b->setFocusPolicy(FIndex < 0 || b->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

// A choice made by the program runs OnClick too, called from here so that
// a nested handler's error never unwinds through Qt.
void TRadioGroup::SetItemIndex(int index)
{
    if (index == FIndex)
        return;
    if (index < 0 || index >= FGroup->buttons().size()) {
        FIndex = -1;
        return;
    }
    {
        QSignalBlocker block(FGroup);
        FGroup->button(index)->setChecked(true);
    }
    FIndex = index;
    KeepOneTabStop();
    Fire(OnClick, this);
}

QWidget *TRadioGroup::Button(int index) const { return FGroup->button(index); }

void TRadioGroup::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    Arrange();
}

int TRadioGroup::Rows() const
{
    return (static_cast<int>(FGroup->buttons().size()) + FColumns - 1) / FColumns;
}

bool TRadioGroup::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || Rows() != 1)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const Qt::Key across = key->key() == Qt::Key_Up     ? Qt::Key_Left
                           : key->key() == Qt::Key_Down ? Qt::Key_Right
                                                        : Qt::Key_unknown;
    if (across == Qt::Key_unknown)
        return false;
    QKeyEvent moved(QEvent::KeyPress, across, key->modifiers(), QString(), key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(watched, &moved);
    event->setAccepted(moved.isAccepted());
    return true;
}

void TRadioGroup::Arrange()
{
    const auto buttons = FGroup->buttons();
    if (buttons.isEmpty())
        return;
    const int rows = Rows();
    const int colWidth = (width() - 8) / FColumns;
    const int rowHeight = (height() - 8) / rows;
    for (int i = 0; i < buttons.size(); ++i) {
        const int col = i / rows;
        const int row = i % rows;
        buttons[i]->setGeometry(4 + col * colWidth + 4, 4 + row * rowHeight, colWidth - 4, rowHeight);
    }
}

} // namespace vcl
