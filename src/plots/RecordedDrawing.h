// A drawing kept as its canvas operations, each with the pen, brush and
// font it ran with, to be put on a real canvas later: the same operations
// in the same order, so the same pixels. A plot that is not on screen is
// drawn this way and painted only when its picture is wanted.
#pragma once

#include <vcl/Graphics.h>

#include <QString>

#include <cstdint>
#include <vector>

class TRecordedDrawing final : public vcl::TCustomCanvas {
public:
    // Starts afresh from canvas's pen, brush, font and current point. Texts
    // laid out once stay known from one recording to the next.
    void Start(vcl::TCustomCanvas &canvas);
    // The operations on canvas, as one batch; canvas ends in the state this
    // recording ended in.
    void Replay(vcl::TCustomCanvas &canvas) const;
    // The state the recording ended in, onto canvas without drawing.
    void LeaveStateOn(vcl::TCustomCanvas &canvas) const;
    std::size_t Operations() const { return FOps.size(); }

    void Rectangle(int x1, int y1, int x2, int y2) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void TextOut(int x, int y, const QString &text) override;

private:
    enum class Kind : std::uint8_t { Rectangle, MoveTo, LineTo, TextOut };
    struct State {
        vcl::TPen pen;
        vcl::TBrush brush;
        vcl::TFont font;
    };
    struct Op {
        Kind kind;
        int x1, y1, x2, y2;
        std::int32_t text;  // index into FTexts, TextOut only
        std::int32_t state; // index into FStates
    };
    void Add(Kind kind, int x1, int y1, int x2, int y2, std::int32_t text = -1);

    std::vector<Op> FOps;
    std::vector<State> FStates;
    std::vector<QString> FTexts;
    QPoint FStartPos;
};
