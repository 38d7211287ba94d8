// The exact curve of the model's run, dashed dark green under the plot's
// own curve while the view options show it: drawn through the canvas of the
// plot's drawing, like the earlier curves.
#pragma once

#include <model/Calculation.h>
#include <vcl/Graphics.h>

class TFunction;

// The exact values' colour, on the plots and in the energy ladder.
inline constexpr vcl::TColor kExactColor = 0x006400; // dark green

// Column by column as the plot draws its own curve, and only over the run
// the exact samples belong to.
void PaintExactCurve(vcl::TCustomCanvas &canvas, const TFunction &plot, const model::Calculation &calculation,
                     model::TQuantity quantity);
