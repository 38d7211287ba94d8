/*
 * Turns a sample table into CSV text. CsvParts builds the header and splits the lines into ranges,
 * which Rows formats on several threads, each range into its own string. SamplesCsv joins these
 * strings in memory; WriteSamplesCsv hands them to the atomic writer as views, without joining
 * them.
 */
#include "SampleExport.h"

#include <rtl/Math.h>
#include <solver/Constants.h>
#include <rtl/SysUtils.h>

#include <vcl/PictureIO.h>

#include <QByteArrayView>

#include <algorithm>
#include <string>
#include <thread>

namespace {

struct Rows {
    const std::vector<TSampleColumn> &columns;
    long double xmax;
    std::int32_t count;
    char separator;

    void Format(std::int32_t from, std::int32_t to, std::string &out) const
    {
        for (std::int32_t i = from; i < to; ++i) {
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
std::vector<std::string> CsvParts(const TSampleTable &table)
{
    const std::vector<TSampleColumn> &columns = table.columns;
    if (columns.empty() || columns.front().samples.empty())
        return {};
    const char separator = rtl::DecimalSeparator() == ',' ? ';' : ',';
    const Rows rows{columns, table.xmax, static_cast<std::int32_t>(columns.front().samples.size() - 1), separator};
    // The product is dropped: this runs the checked operations on the calling thread, where their
    // exception can reach the caller. One escaping from a worker thread would end the program.
    if (rows.count > 0)
        rtl::fp::Mul(rtl::fp::Div(rtl::fp::Mul(rows.count, rows.xmax), rows.count), solver::kMetresToPicometres);

    std::string header = "r in pm";
    for (const TSampleColumn &c : columns)
        header += separator + c.name.toStdString();
    header += '\n';

    // Exact decimal conversion is the cost; the lines are independent, so
    // a few threads share them.
    const std::int32_t lines = rows.count + 1;
    // hardware_concurrency may return 0, which the clamp raises to 1. For 100001 lines the
    // division gives 24, capped at 8; below 8192 lines the calling thread works alone.
    const int parts = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1,
                                 std::max(1, std::min(8, lines / 4096)));
    std::vector<std::string> texts(static_cast<std::size_t>(parts) + 1);
    texts[0] = std::move(header);
    std::vector<std::thread> workers;
    for (int p = 0; p < parts; ++p) {
        // Widened to 64 bits, since lines * p can overflow 32. For 100001 lines in 8 parts, part 0
        // is 0 to 12500 and part 7 is 87500 to 100001; neighbours share a bound, so no line is
        // lost or doubled.
        const auto from = static_cast<std::int32_t>(static_cast<std::int64_t>(lines) * p / parts);
        const auto to = static_cast<std::int32_t>(static_cast<std::int64_t>(lines) * (p + 1) / parts);
        std::string &text = texts[static_cast<std::size_t>(p) + 1];
        text.reserve(static_cast<std::size_t>(to - from) * 28 * (columns.size() + 1));
        if (p + 1 == parts)
            rows.Format(from, to, text);
        else
            workers.emplace_back([&rows, from, to, &text] { rows.Format(from, to, text); });
    }
    // The workers use rows and texts, both local here, so they must end before the return.
    for (std::thread &w : workers)
        w.join();
    return texts;
}

} // namespace

QByteArray SamplesCsv(const TSampleTable &table)
{
    QByteArray out;
    for (const std::string &t : CsvParts(table))
        out.append(t.data(), static_cast<qsizetype>(t.size()));
    return out;
}

void WriteSamplesCsv(const TSampleTable &table, const QString &fileName)
{
    const std::vector<std::string> parts = CsvParts(table);
    std::vector<QByteArrayView> views;
    views.reserve(parts.size());
    for (const std::string &part : parts)
        views.emplace_back(part.data(), static_cast<qsizetype>(part.size()));
    vcl::WriteFileAtomically(fileName, views);
}
