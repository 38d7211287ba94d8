// Picture control, panel, labeled edit and radio group.
#pragma once

#include "Controls.h"
#include "Graphics.h"

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <functional>
#include <memory>

class QButtonGroup;
class QGroupBox;

namespace vcl {

// Owns one bitmap, created at the control's size the first time the canvas
// is used; it keeps that size. Shown unscaled from the top-left corner.
class TImage : public TControlT<QWidget> {
    Q_OBJECT
public:
    explicit TImage(QWidget *parent = nullptr);
    ~TImage() override;

    TCanvas &Canvas();
    const QImage &Bitmap() const
    {
        RunWaitingDrawing();
        return FBitmap;
    }
    // What a scaled screen shows instead of the bitmap, pixel for pixel:
    // the canvas's drawing at the screen's pixels (see TCanvas), or the
    // picture's finer rendering, at a factor that is not whole fitted to
    // the screen's pixels (null when there is none).
    const QImage &Display() const
    {
        RunWaitingDrawing();
        return FDisplay;
    }
    // The factor; 0 (the default) takes the screen's when the canvas is
    // first used. Up to 1 there is no display.
    void SetDisplayScale(qreal scale) { FDisplayScale = scale; }
    bool HasBitmap() const { return !FBitmap.isNull(); }

    // Loads a picture; with AutoSize the control takes its size. A finer
    // rendering of it, a whole factor larger, is shown on screens scaled
    // by that factor, and smoothly fitted on screens scaled by a factor
    // that is not whole; the picture itself is what is saved.
    void SetPicture(const QImage &picture, const QImage &finer = QImage());
    // The same with the finer rendering in a file, decoded when it is first
    // shown on a scaled screen: never on a plain one.
    void SetPicture(const QImage &picture, const QString &finerFile);
    void SetAutoSize(bool on) { FAutoSize = on; }

    TMouseEvent OnMouseDown;

    // A drawing that waits until its picture is wanted: draw runs on the
    // canvas when the picture is next read (Bitmap, Display, Canvas) or
    // painted, so every reader finds it drawn. An older waiting drawing
    // runs first; a new picture drops it.
    void DrawWhenWanted(std::function<void(TCanvas &)> draw);
    bool HasWaitingDrawing() const { return static_cast<bool>(FWaiting); }
    // For a drawing that covers every pixel the waiting one would touch.
    void DropWaitingDrawing() { FWaiting = nullptr; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void RunWaitingDrawing() const;
    // The finer picture as this screen shows it.
    void FitFiner(qreal dpr);

    mutable std::function<void(TCanvas &)> FWaiting;
    QImage FBitmap;
    QImage FDisplay;
    QImage FFiner;
    QString FFinerFile; // not decoded yet
    qreal FDisplayScale = 0;
    std::unique_ptr<TCanvas> FCanvas;
    bool FAutoSize = false;
};

class TPanel : public TControlT<QFrame> {
    Q_OBJECT
public:
    explicit TPanel(QWidget *parent = nullptr);
};

class TLabel : public TControlT<QLabel> {
    Q_OBJECT
public:
    explicit TLabel(const QString &caption, QWidget *parent = nullptr);
};

// An edit with its own label, above it or to its left.
class TLabeledEdit : public TControlT<QLineEdit> {
    Q_OBJECT
public:
    enum class TLabelPosition { lpAbove, lpLeft };

    TLabeledEdit(const QString &label, TLabelPosition position, int spacing, QWidget *parent);

    QString Text() const { return text(); }
    void SetText(const QString &t) { setText(t); }
    QLabel *EditLabel() const { return FLabel; }

    // Moves the label along at once, also while hidden.
    void SetBounds(int left, int top, int width, int height)
    {
        TControlT::SetBounds(left, top, width, height);
        PlaceLabel();
    }

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void PlaceLabel();

    QLabel *FLabel;
    TLabelPosition FPosition;
    int FSpacing;
};

class TRadioGroup : public TControlT<QFrame> {
    Q_OBJECT
public:
    TRadioGroup(const QStringList &items, int columns, QWidget *parent);

    int ItemIndex() const { return FIndex; }
    void SetItemIndex(int index);
    QWidget *Button(int index) const;

    TNotifyEvent OnClick;

protected:
    void resizeEvent(QResizeEvent *event) override;
    // In one row Up and Down move the choice as Left and Right do.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Arrange();
    int Rows() const;
    // Tab stops at the chosen button alone, as Qt sets it once a button of
    // the group has had the focus: from the start, so that the chain is
    // the same before and after.
    void KeepOneTabStop();

    QButtonGroup *FGroup;
    int FColumns;
    int FIndex = -1;
};

} // namespace vcl
