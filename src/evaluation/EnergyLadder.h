// The energy ladder of one element: every energy tried below 0 as a mark
// coloured by the side psi ended on, every bracket as a band named by its
// states, and on request the exact levels n = 1 ... 6.
#pragma once

#include "plots/ExactCurve.h"

#include <model/TrialLog.h>
#include <vcl/Graphics.h>

#include <QSize>
#include <QString>

#include <functional>
#include <vector>

inline constexpr vcl::TColor kPsiEndsUp = vcl::clRed;
inline constexpr vcl::TColor kPsiEndsDown = vcl::clBlue;
inline constexpr vcl::TColor kPsiEndsOnAxis = 0x808080;
inline constexpr vcl::TColor kBandColor = 0xA0ECFF;  // light yellow
inline constexpr int kLadderLevels = 6;

struct TLadder {
    struct Mark {
        long double energy;
        int endSign;
    };
    struct Band {
        long double lower, upper;
        QString states; // "1s", "3s bis 5s"
    };
    struct Level {
        int n;
        long double energy;
        QString label; // "n = 2: -3,40142 eV"
    };
    QString element;
    long double bottom = 0; // eV: the axis runs from here to 0; 0 when nothing was tried below 0
    std::vector<Mark> marks;
    std::vector<Band> bands;
    std::vector<Level> levels; // only when the exact values are shown
};

// "n = 2: -3,40142 eV": six significant digits, the program's separator.
QString LevelLabel(int z, int n);

TLadder MakeLadder(const std::vector<model::TrialEntry> &entries, const std::vector<model::Bracket> &brackets,
                   int z, const QString &element, bool exactLevels);

void PaintLadder(vcl::TCustomCanvas &canvas, QSize size, const TLadder &ladder);

// The energy axis the ladder and the comparison of the elements share: a
// number in the general format, a tick step of 1, 2 or 5 times a power of
// ten giving 4 to 10 ticks over span, and the axis from 0 at top down to
// lowest at bottom with its caption and ticks, row mapping an energy.
QString GeneralText(long double v, int precision);
long double EnergyTickStep(long double span);
void PaintEnergyAxis(vcl::TCustomCanvas &canvas, int axisX, int top, int bottom, int textHeight,
                     const QString &caption, long double step, long double lowest,
                     const std::function<int(long double)> &row);

// What the picture shows, in words: its text description.
QString DescribeLadder(const TLadder &ladder);
