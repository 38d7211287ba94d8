/*
 * Turns sampled curves into CSV text, split into parts that several threads format at once.
 * CsvParts builds the header and the parts in order; SamplesCsv joins them in memory, while
 * WriteSamplesCsv passes them on as views. ThinningStep picks a step for long tables, and
 * SampleLines gives the line count that both the split and the callers rely on, so it has to agree
 * with the indices Rows::Format computes.
 */
#include "export/SampleExport.h"

#include <rtl/Math.h>
#include <solver/Constants.h>
#include <rtl/SysUtils.h>

#include <QByteArrayView>

#include <algorithm>
#include <string>
#include <thread>

namespace {

struct Rows {
    const std::vector<TSampleColumn> &columns;
    long double xmax;
    std::int32_t count;
    std::int32_t every;
    char separator;

    // Lines from..to-1: samples line * every, the last one count.
    void Format(std::int32_t from, std::int32_t to, std::string &out) const
    {
        for (std::int32_t line = from; line < to; ++line) {
            // With count = 10 and every = 4 the four lines take samples 0, 4, 8 and min(12, 10) =
            // 10, so the end of the curve is kept. The product is 64 bits wide because it can pass
            // count before min cuts it back.
            const auto i = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{line} * every, count));
            // Unchecked: the largest r, at i = Count, was computed checked.
            const long double r = count == 0 ? 0.0L : static_cast<long double>(i) * xmax / count * solver::kMetresToPicometres;
            out += rtl::FloatToStrDigits(r, 21);
            for (const TSampleColumn &c : columns) {
                out += separator;
                out += rtl::FloatToStrDigits(c.samples[static_cast<std::size_t>(i)], 21);
            }
            out += '\n';
        }
    }
};

// The header line and the sample lines in consecutive parts.
std::vector<std::string> CsvParts(const TSampleTable &table, std::int32_t every)
{
    const std::vector<TSampleColumn> &columns = table.columns;
    // The first column alone sets the number of lines; a shorter one after it would be read past
    // its end.
    if (columns.empty() || columns.front().samples.empty())
        return {};
    const char separator = rtl::CsvSeparator();
    const Rows rows{columns, table.xmax, static_cast<std::int32_t>(columns.front().samples.size() - 1),
                    std::max(every, 1), separator};
    // The result is dropped; the call is made for its check. It runs here, before a thread starts,
    // because an exception leaving a std::thread's function would end the program.
    if (rows.count > 0)
        rtl::fp::Mul(rtl::fp::Div(rtl::fp::Mul(rows.count, rows.xmax), rows.count), solver::kMetresToPicometres);

    std::string header = "r in pm";
    for (const TSampleColumn &c : columns)
        header += separator + c.name.toStdString();
    header += '\n';

    // Exact decimal conversion is the cost; the lines are independent, so
    // a few threads share them.
    const std::int32_t lines = SampleLines(rows.count, rows.every);
    // One thread for each full 4096 lines, at most 8: 10001 lines allow 2, 1001 lines give 0,
    // raised to 1. The outer lower bound also covers hardware_concurrency() returning 0.
    const int parts = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1,
                                 std::max(1, std::min(8, lines / 4096)));
    // Sized once and not grown later, since the workers hold references to its elements.
    std::vector<std::string> texts(static_cast<std::size_t>(parts) + 1);
    texts[0] = std::move(header);
    std::vector<std::thread> workers;
    for (int p = 0; p < parts; ++p) {
        // Neighbouring parts share their bound, so no line is lost or doubled: 10001 lines in 2
        // parts are 0..4999 and 5000..10000.
        const auto from = static_cast<std::int32_t>(static_cast<std::int64_t>(lines) * p / parts);
        const auto to = static_cast<std::int32_t>(static_cast<std::int64_t>(lines) * (p + 1) / parts);
        std::string &text = texts[static_cast<std::size_t>(p) + 1];
        text.reserve(static_cast<std::size_t>(to - from) * 28 * (columns.size() + 1));
        // The last part runs on the calling thread, so a small table starts no thread.
        if (p + 1 == parts)
            rows.Format(from, to, text);
        else
            workers.emplace_back([&rows, from, to, &text] { rows.Format(from, to, text); });
    }
    for (std::thread &w : workers)
        w.join();
    return texts;
}

} // namespace

std::int32_t ThinningStep(std::int32_t count)
{
    // Division rounded up: 1000 steps give 1, 1001 give 2, 25000 give 25. The sum is 64 bits wide
    // so that a large count cannot overflow.
    return count <= kThinnedLines ? 1 : static_cast<std::int32_t>((std::int64_t{count} + kThinnedLines - 1) / kThinnedLines);
}

std::int32_t SampleLines(std::int32_t count, std::int32_t every)
{
    every = std::max(every, 1);
    // Steps rounded up, plus the line for i = 0: count = 10 and every = 4 give 13 / 4 + 1 = 4. A
    // count of 0 or below gives 1.
    return static_cast<std::int32_t>((std::int64_t{std::max(count, 0)} + every - 1) / every + 1);
}

QByteArray SamplesCsv(const TSampleTable &table, std::int32_t every)
{
    QByteArray out;
    for (const std::string &t : CsvParts(table, every))
        out.append(t.data(), static_cast<qsizetype>(t.size()));
    return out;
}

void WriteSamplesCsv(const TSampleTable &table, const QString &fileName, std::int32_t every)
{
    const std::vector<std::string> parts = CsvParts(table, every);
    std::vector<QByteArrayView> views;
    views.reserve(parts.size());
    for (const std::string &part : parts)
        views.emplace_back(part.data(), static_cast<qsizetype>(part.size()));
    // The views point into parts, which has to live until this call returns.
    WriteCsvFile(fileName, views);
}
