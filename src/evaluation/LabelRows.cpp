/*
 * Places labels by merging blocks. They are taken from the smallest wanted row to the largest,
 * each starting as a block of its own that is joined to the one before while the two overlap. The
 * last step turns blocks into rows in the caller's order; no labels give an empty result.
 */
#include "evaluation/LabelRows.h"

#include <algorithm>
#include <numeric>

std::vector<int> SpreadLabelRows(const std::vector<int> &wanted, int height, int top, int bottom)
{
    const std::size_t n = wanted.size();
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorts indexes, so each row finds its way back to its label; equal wishes keep the caller's
    // order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return wanted[a] < wanted[b]; });
    // Neighbours that would overlap become one block, centred on what its
    // labels want, then kept inside the range; blocks that meet merge again.
    struct Block {
        std::size_t first, count;
        long long wantSum;
        int start;
    };
    const int last = std::max(top, bottom - height);
    const auto place = [&](Block &b) {
        const long long span = static_cast<long long>(b.count) * height;
        // With height 10 and wishes 20 and 24, the mean is 22 and the span 20, so the block starts
        // at 22 - 5 = 17 and the rows are 17 and 27. The limit at top comes last and so wins over
        // the lower one.
        long long start = b.wantSum / static_cast<long long>(b.count) - (span - height) / 2;
        start = std::min<long long>(start, last - (span - height));
        start = std::max<long long>(start, top);
        b.start = static_cast<int>(start);
    };
    std::vector<Block> blocks;
    for (std::size_t i = 0; i < n; ++i) {
        blocks.push_back({i, 1, wanted[order[i]], 0});
        place(blocks.back());
        // A merged block is placed anew and may move up into the one before it, hence the loop.
        // Blocks that just touch stay apart.
        while (blocks.size() > 1) {
            Block &prev = blocks[blocks.size() - 2];
            const Block &cur = blocks.back();
            if (prev.start + static_cast<long long>(prev.count) * height <= cur.start)
                break;
            prev.count += cur.count;
            prev.wantSum += cur.wantSum;
            blocks.pop_back();
            place(blocks.back());
        }
    }
    std::vector<int> rows(n);
    for (const Block &b : blocks)
        for (std::size_t k = 0; k < b.count; ++k)
            rows[order[b.first + k]] = b.start + static_cast<int>(k) * height;
    return rows;
}
