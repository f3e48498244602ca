// Any bytes handed to the prepared-report reader either load or are refused with a message,
// never read past their end. A loaded report saves back to a file that loads to the same
// pages. The first byte chooses between raw bytes and edits of a real report whose checksum
// is then made right, so that the reader behind the checksum is reached.
#include "platform/report/FrpFile.h"

#include <QRectF>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QByteArray sample() {
    using namespace melta::report;
    PreparedReport r;
    for (int p = 0; p < 2; ++p) {
        PreparedPage page;
        for (ObjectKind kind : {ObjectKind::Memo, ObjectKind::Line, ObjectKind::Frame,
                                ObjectKind::Rectangle, ObjectKind::Picture}) {
            ReportObject o;
            o.kind = kind;
            o.name = QStringLiteral("Cell%1").arg(int(kind));
            o.rect = QRectF(10, 20, 100, 18);
            o.text = QStringLiteral("Итого [x]\nвторая строка");
            o.fill = kYellow;
            o.picture = kind == ObjectKind::Picture ? QByteArray("\x89PNG", 4) : QByteArray();
            page.objects.append(o);
        }
        r.pages.append(page);
    }
    return FrpFile::toBytes(r);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace melta::report;
    if (size < 1) {
        return 0;
    }
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (data[0] % 2 == 1) {
        static const QByteArray good = sample();
        QByteArray edited = good;
        for (qsizetype i = 0; i + 2 < bytes.size(); i += 3) {
            const int at = (quint8(bytes[i]) << 8 | quint8(bytes[i + 1])) % edited.size();
            edited[at] = bytes[i + 2];
        }
        if (edited.size() >= 16) {
            const quint32 crc = FrpFile::checksum(edited.constData() + 16, edited.size() - 16);
            for (int k = 0; k < 4; ++k) {
                edited[12 + k] = char((crc >> (8 * k)) & 0xFF);
            }
        }
        bytes = edited;
    }
    PreparedReport report;
    QString error;
    if (!FrpFile::fromBytes(bytes, &report, &error)) {
        if (error.isEmpty() || report.pageCount() != 0) {
            std::abort();
        }
        return 0;
    }
    PreparedReport again;
    if (!FrpFile::fromBytes(FrpFile::toBytes(report), &again, &error) || !(again == report)) {
        std::abort();
    }
    return 0;
}
