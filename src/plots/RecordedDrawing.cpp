/*
 * Stores canvas calls in a list and runs them on another canvas later. Start copies the canvas's
 * state and empties the lists, so it comes before the drawing calls. Those go through Add, which
 * ties each operation to the pen, brush and font in force. Replay changes nothing in the
 * recording, so it can be repeated.
 */
#include "plots/RecordedDrawing.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

bool Same(const vcl::TPen &a, const vcl::TPen &b) { return a.Color == b.Color && a.Width == b.Width && a.Style == b.Style; }
bool Same(const vcl::TFont &a, const vcl::TFont &b)
{
    return a.Size == b.Size && a.Style == b.Style && a.Color == b.Color && a.Name == b.Name;
}

} // namespace

void TRecordedDrawing::Start(vcl::TCustomCanvas &canvas)
{
    FPen = canvas.Pen();
    FBrush = canvas.Brush();
    FFont = canvas.Font();
    // FPenPos moves on with each recorded operation, while FStartPos keeps the starting point for
    // Replay.
    FPenPos = FStartPos = canvas.PenPos();
    FOps.clear();
    FStates.clear();
    FTexts.clear();
}

void TRecordedDrawing::Add(Kind kind, int x1, int y1, int x2, int y2, std::int32_t text)
{
    // A state is added only when it differs from the last one, so a run of lines with one pen
    // shares an entry. Earlier entries are not searched: red, blue and red again make three.
    if (FStates.empty() || !Same(FStates.back().pen, FPen) || FStates.back().brush.Color != FBrush.Color ||
        !Same(FStates.back().font, FFont))
        FStates.push_back({FPen, FBrush, FFont});
    FOps.push_back({kind, x1, y1, x2, y2, text, static_cast<std::int32_t>(FStates.size() - 1)});
}

void TRecordedDrawing::Rectangle(int x1, int y1, int x2, int y2) { Add(Kind::Rectangle, x1, y1, x2, y2); }

void TRecordedDrawing::MoveTo(int x, int y)
{
    Add(Kind::MoveTo, x, y, x, y);
    FPenPos = {x, y};
}

void TRecordedDrawing::LineTo(int x, int y)
{
    Add(Kind::LineTo, x, y, x, y);
    FPenPos = {x, y};
}

// The current point moves as on the canvas, past the text's advance.
void TRecordedDrawing::TextOut(int x, int y, const QString &text)
{
    // A text equal to the one before reuses its entry, so the index is the last one in either
    // case.
    if (FTexts.empty() || FTexts.back() != text)
        FTexts.push_back(text);
    Add(Kind::TextOut, x, y, x, y, static_cast<std::int32_t>(FTexts.size() - 1));
    // Summed in 64 bits, since x near the int limit plus the text's width would overflow an int;
    // the result is then clamped back into range.
    const std::int64_t end = std::int64_t{x} + TextExtent(text).width();
    FPenPos = {static_cast<int>(std::clamp<std::int64_t>(end, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max())),
               y};
}

void TRecordedDrawing::Replay(vcl::TCustomCanvas &canvas) const
{
    const vcl::TCanvasBatch batch(canvas);
    // The current point the recording started from; the first operation
    // that needs it finds it there.
    if (canvas.PenPos() != FStartPos && !FOps.empty()) {
        // Only a LineTo or a TextOut read the current point before setting
        // it; a MoveTo to the start point is invisible.
        canvas.MoveTo(FStartPos.x(), FStartPos.y());
    }
    // No stored index is -1, so the first operation sets its own pen, brush and font whatever the
    // canvas held.
    std::int32_t state = -1;
    for (const Op &op : FOps) {
        if (op.state != state) {
            state = op.state;
            const State &s = FStates[static_cast<std::size_t>(state)];
            canvas.Pen() = s.pen;
            canvas.Brush() = s.brush;
            canvas.Font() = s.font;
        }
        switch (op.kind) {
        case Kind::Rectangle:
            canvas.Rectangle(op.x1, op.y1, op.x2, op.y2);
            break;
        case Kind::MoveTo:
            canvas.MoveTo(op.x1, op.y1);
            break;
        case Kind::LineTo:
            canvas.LineTo(op.x1, op.y1);
            break;
        case Kind::TextOut:
            canvas.TextOut(op.x1, op.y1, FTexts[static_cast<std::size_t>(op.text)]);
            break;
        }
    }
    // A pen, brush or font changed after the last operation belongs to no entry, such as a pen set
    // back to black after the final line, so the end state is applied separately.
    LeaveStateOn(canvas);
}

void TRecordedDrawing::LeaveStateOn(vcl::TCustomCanvas &canvas) const
{
    canvas.Pen() = FPen;
    canvas.Brush() = FBrush;
    canvas.Font() = FFont;
}
