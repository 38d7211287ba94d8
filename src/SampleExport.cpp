#include "SampleExport.h"
#include "UFunction.h"

#include <rtl/Math.h>
#include <rtl/SysUtils.h>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <string>
#include <thread>

namespace {

[[noreturn]] void RaiseCreateError(const QString &fileName, const QString &reason)
{
    const QString full = QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
    throw rtl::Exception(QStringLiteral("Datei \"%1\" kann nicht erstellt werden. %2").arg(full, reason).toStdString());
}

struct Rows {
    const std::vector<TSampleColumn> &columns;
    long double xmax;
    std::int32_t count;
    char separator;

    void Format(std::int32_t from, std::int32_t to, std::string &out) const
    {
        for (std::int32_t i = from; i < to; ++i) {
            // Unchecked: the largest r, at i = Count, was computed checked.
            const long double r = count == 0 ? 0.0L : static_cast<long double>(i) * xmax / count * 1e12L;
            out += rtl::FloatToStrDigits(r, 21);
            for (const TSampleColumn &c : columns) {
                out += separator;
                out += rtl::FloatToStrDigits(c.plot->Values(i), 21);
            }
            out += '\n';
        }
    }
};

// The header line and the sample lines in consecutive parts.
std::vector<std::string> CsvParts(const std::vector<TSampleColumn> &columns)
{
    if (columns.empty())
        return {};
    const TFunction &first = *columns.front().plot;
    const char separator = rtl::DecimalSeparator() == ',' ? ';' : ',';
    const Rows rows{columns, first.XMax(), first.Count(), separator};
    if (rows.count > 0)
        rtl::fp::Mul(rtl::fp::Div(rtl::fp::Mul(rows.count, rows.xmax), rows.count), 1e12L);

    std::string header = "r in pm";
    for (const TSampleColumn &c : columns)
        header += separator + c.name.toStdString();
    header += '\n';

    // Exact decimal conversion is the cost; the lines are independent, so
    // a few threads share them.
    const std::int32_t lines = rows.count + 1;
    const int parts = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1,
                                 std::max(1, std::min(8, lines / 4096)));
    std::vector<std::string> texts(static_cast<std::size_t>(parts) + 1);
    texts[0] = std::move(header);
    std::vector<std::thread> workers;
    for (int p = 0; p < parts; ++p) {
        const auto from = static_cast<std::int32_t>(static_cast<std::int64_t>(lines) * p / parts);
        const auto to = static_cast<std::int32_t>(static_cast<std::int64_t>(lines) * (p + 1) / parts);
        std::string &text = texts[static_cast<std::size_t>(p) + 1];
        text.reserve(static_cast<std::size_t>(to - from) * 28 * (columns.size() + 1));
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

QByteArray SamplesCsv(const std::vector<TSampleColumn> &columns)
{
    QByteArray out;
    for (const std::string &t : CsvParts(columns))
        out.append(t.data(), static_cast<qsizetype>(t.size()));
    return out;
}

void WriteSamplesCsv(const std::vector<TSampleColumn> &columns, const QString &fileName)
{
    const std::vector<std::string> parts = CsvParts(columns);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        RaiseCreateError(fileName, file.errorString());
    for (const std::string &part : parts) {
        const auto size = static_cast<qint64>(part.size());
        if (file.write(part.data(), size) != size) {
            const QString reason = file.errorString();
            file.cancelWriting();
            RaiseCreateError(fileName, reason);
        }
    }
    if (!file.commit())
        RaiseCreateError(fileName, file.errorString());
}
