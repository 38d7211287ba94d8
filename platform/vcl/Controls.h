// What every control of the window offers the program: position and size in
// design pixels, a component name, visibility, a hint, and events.
#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>

namespace vcl {

using TNotifyEvent = std::function<void(QObject *sender)>;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
using enum TMouseButton;

// Buttons and modifier keys held during a mouse event.
enum TShiftFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32 };
using TShiftState = unsigned;

using TMouseEvent = std::function<void(QObject *sender, TMouseButton button, TShiftState shift, int x, int y)>;

template <class QtBase>
class TControlT : public QtBase {
public:
    using QtBase::QtBase;

    int Left() const { return this->x(); }
    int Top() const { return this->y(); }
    int Width() const { return this->width(); }
    int Height() const { return this->height(); }
    void SetLeft(int v) { this->move(v, this->y()); }
    void SetTop(int v) { this->move(this->x(), v); }
    void SetWidth(int v) { this->resize(v, this->height()); }
    void SetHeight(int v) { this->resize(this->width(), v); }
    void SetBounds(int left, int top, int width, int height) { this->setGeometry(left, top, width, height); }

    QString Name() const { return this->objectName(); }
    void SetName(const QString &name) { this->setObjectName(name); }

    bool Visible() const { return !this->isHidden(); }
    void SetVisible(bool v) { this->setVisible(v); }
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }

    // A hint is shown as a tooltip only while ShowHint is on.
    void SetHint(const QString &hint)
    {
        FHint = hint;
        ApplyHint();
    }
    QString Hint() const { return FHint; }
    void SetShowHint(bool on)
    {
        FShowHint = on;
        ApplyHint();
    }
    bool ShowHint() const { return FShowHint; }

    void SetFocus() { this->setFocus(Qt::OtherFocusReason); }

private:
    void ApplyHint() { this->setToolTip(FShowHint ? FHint : QString()); }

    QString FHint;
    bool FShowHint = false;
};

enum class TAlign { alNone, alTop, alLeft, alClient };
using enum TAlign;

// Places the aligned children of a container: alTop and alLeft in creation
// order along the edges, alClient in what is left.
void AlignChildren(QWidget *container);
void SetAlign(QWidget *control, TAlign align);

// A control whose contents must follow its size at once, also while it is
// hidden and gets no resize event: alignment tells it after placing it.
class TAlignHost {
public:
    virtual void AlignContents() = 0;

protected:
    TAlignHost() = default;
    TAlignHost(const TAlignHost &) = default;
    TAlignHost &operator=(const TAlignHost &) = default;
    ~TAlignHost() = default;
};

// Converts Qt's mouse state into the platform's shift state.
TShiftState ShiftStateOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

// control with its hint, shown as a tooltip unless show is false.
template <class T>
T *Hinted(T *control, const QString &hint, bool show = true)
{
    control->SetHint(hint);
    control->SetShowHint(show);
    return control;
}

} // namespace vcl
