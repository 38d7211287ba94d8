// The ions side by side: for every element tried, a column of its brackets
// on one axis of E / Z², so that the brackets of H, He+ and Li2+ of one
// state line up; on request the lines -Ry/n² they all approach.
#pragma once

#include <model/TrialLog.h>
#include <vcl/Graphics.h>

#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

struct TComparison {
    struct Band {
        long double lower, upper; // eV / Z²
        QString states;
    };
    struct Column {
        int z;
        QString element;
        std::vector<Band> bands;
    };
    struct Level {
        int n;
        long double energy; // eV, -Ry/n²
    };
    std::vector<Column> columns; // in the order of Z
    long double bottom = 0;      // eV / Z²; 0 without any bracket
    std::vector<Level> levels;   // only when the exact values are shown
};

// elements: the selection's names, Z 1 first.
TComparison MakeComparison(const std::vector<model::TrialEntry> &entries, const std::vector<model::Bracket> &brackets,
                           const QStringList &elements, bool exactLevels);

void PaintComparison(vcl::TCustomCanvas &canvas, QSize size, const TComparison &comparison);

QString DescribeComparison(const TComparison &comparison);
