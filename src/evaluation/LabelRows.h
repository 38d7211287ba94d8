// Rows for labels beside a vertical axis: each as near the row it names as
// the others allow, none overlapping, in the order of the rows they name,
// all inside [top, bottom - height].
#pragma once

#include <vector>

// wanted: the top row each label would have on its own; height: a label's
// height with the gap below it.
std::vector<int> SpreadLabelRows(const std::vector<int> &wanted, int height, int top, int bottom);
