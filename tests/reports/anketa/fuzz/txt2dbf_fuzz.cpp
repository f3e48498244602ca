// Any bytes read as an income-statement file and as a questionnaire pack (code page 866).
#include "platform/text/CodePage.h"
#include "reports/pfr/Txt2DbfParse.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QStringList lines = melta::text::fromOem(bytes).split(QLatin1Char('\n'));
    // Only one trailing carriage return is removed, so files with either kind of line end reach
    // the parser alike.
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
    }
    // The results are dropped, since the run looks only for crashes and sanitizer reports.
    for (const melta::ImportRow& row : melta::ParseNdfl02Lines(lines)) {
        (void)melta::ImportRowName(row);
    }
    if (melta::IsAnkPack(lines)) {
        // The lookups are simple functions of the name, so no tables are needed and the same bytes
        // take the same path on every run.
        const melta::AnkLookups lookups{[](const QString& name) { return name.left(2); },
                                        [](const QString& name) { return int(name.size() % 100); }};
        // Person lines follow the four opening records; a shorter pack skips the loop.
        for (qsizetype i = 4; i < lines.size(); ++i) {
            melta::ImportRow row = melta::NewImportRow();
            (void)melta::FillAnkRow(row, lines[i], lookups);
        }
    }
    return 0;
}
