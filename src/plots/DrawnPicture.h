// A picture the program draws with its canvas at whatever size the page
// gives it: redrawn on every resize and on request, and repeated as vector
// drawing for SVG, PDF and print, so it saves, copies and prints as the
// plots do.
#pragma once

#include <vcl/ExtCtrls.h>

#include <QSize>

#include <functional>

class QPainter;

class TDrawnPicture : public vcl::TImage {
    Q_OBJECT
public:
    explicit TDrawnPicture(QWidget *parent = nullptr);

    // Draws the whole picture of the given size, from a white canvas with
    // the canvas defaults.
    std::function<void(vcl::TCustomCanvas &canvas, QSize size)> OnPaint;

    // The bitmap anew at the control's size.
    void Redraw();
    // The same operations on painter, in picture coordinates; the bitmap
    // stays as it is.
    void DrawVector(QPainter &painter);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void Paint(vcl::TCustomCanvas &canvas, QSize size);
};

// Dashes along a horizontal line, as the canvas has no dashed pen: on
// dash, off gap pixels, from x1 to x2 at row y.
void DashedLine(vcl::TCustomCanvas &canvas, int x1, int x2, int y, int dash = 8, int gap = 5);
