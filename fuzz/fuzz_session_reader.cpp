// What the program reads back from disk: a kept session and a Protokoll
// CSV file, whatever their bytes. The first byte picks the reader and the
// regional separator. Either the reader says what is wrong, or what it
// read can be run again; a session read writes and reads back the same.
#include "session/LogCsv.h"
#include "session/SessionFile.h"

#include <rtl/SysUtils.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    rtl::SetDecimalSeparator((data[0] & 1) != 0 ? ',' : '.');
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
    if ((data[0] & 2) != 0) {
        const TLogCsvRead read = ReadLogCsv(bytes);
        if (read.problem.isEmpty() == read.entries.empty())
            std::abort(); // entries, or what is wrong
        for (const TSessionEntry &e : read.entries)
            if (!EntryProblem(e).isEmpty() || e.xmax)
                std::abort();
        return 0;
    }
    const TSessionRead read = ReadSessionJson(bytes);
    if (!read.session) {
        if (read.problem.what.isEmpty())
            std::abort();
        return 0;
    }
    const TSession &s = *read.session;
    if (s.entries.size() > kMostSessionEntries || s.studies.size() > kMostSessionEntries)
        std::abort();
    for (const TSessionEntry &e : s.entries)
        if (!EntryProblem(e).isEmpty() || !e.xmax)
            std::abort();
    const TSessionRead again = ReadSessionJson(SessionJson(s));
    if (!again.session || !(again.session->fields == s.fields) || !(again.session->options == s.options) ||
        !(again.session->entries == s.entries) || again.session->studies.size() != s.studies.size() ||
        SessionJson(*again.session) != SessionJson(s))
        std::abort(); // written as it was read
    return 0;
}
