/*
 * Turns a prepared report into one block of bytes and back, and moves that block to and from disk.
 * Saving writes the pages into a body first, then puts a header with the page count and the body's
 * CRC in front. Loading checks the header and the CRC before it parses anything, then reads the
 * fields in exactly the order they were written. A bad value met while parsing throws Damaged,
 * which fromBytes turns into a false result and a message.
 */
#include "platform/report/FrpFile.h"

#include <QFile>
#include <QSaveFile>

#include <array>
#include <cmath>
#include <cstring>

namespace melta::report {

namespace {

constexpr char kMagic[4] = {'M', 'F', 'R', 'P'};
constexpr int kHeaderSize = 16;

quint32 crc32(const char* data, qsizetype size) {
    // The table is built on the first call and kept; C++ makes this initialisation safe when
    // threads race for it.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k) {
                // Works from the lowest bit up with the bit-reversed polynomial. For i = 128 seven
                // shifts bring c to 1, and the eighth step gives 0xEDB88320.
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i) {
        crc = table[(crc ^ quint8(data[i])) & 0xFF] ^ (crc >> 8);
    }
    // With no bytes at all the two inversions cancel and the result is 0, which is the CRC of a
    // report without pages.
    return crc ^ 0xFFFFFFFFu;
}

class Writer {
public:
    void u8(quint8 v) { out_.append(char(v)); }
    // Shifts put the low byte first whatever the host's own byte order: 0x0102 is stored as 02 01.
    // The wider writes are built on this one.
    void u16(quint16 v) {
        u8(v & 0xFF);
        u8(v >> 8);
    }
    void u32(quint32 v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void real(double v) {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        u32(quint32(bits));
        u32(quint32(bits >> 32));
    }
    void bytes(const QByteArray& b) {
        u32(quint32(b.size()));
        out_.append(b);
    }
    void string(const QString& s) { bytes(s.toUtf8()); }
    QByteArray& data() { return out_; }

private:
    QByteArray out_;
};

// Carries no detail, because every kind of damage ends in the same message.
struct Damaged {};

// Walks over a buffer it does not own, which must outlive it. Every read passes through need, so a
// short buffer throws instead of being overrun.
class Reader {
public:
    Reader(const char* data, qsizetype size) : data_(data), size_(size) {}

    quint8 u8() {
        need(1);
        return quint8(data_[pos_++]);
    }
    quint16 u16() {
        // The low half is read in a statement of its own, since C++ does not fix the order in
        // which the operands of | are evaluated. u32 and real do the same.
        const quint16 lo = u8();
        return quint16(lo | (quint16(u8()) << 8));
    }
    quint32 u32() {
        const quint32 lo = u16();
        return lo | (quint32(u16()) << 16);
    }
    double real() {
        const quint64 lo = u32();
        const quint64 bits = lo | (quint64(u32()) << 32);
        double v;
        std::memcpy(&v, &bits, 8);
        // NaN has to be stopped here: it compares false with everything, so the range tests in
        // coordinate and bounded would let it through.
        if (!std::isfinite(v)) {
            throw Damaged{};
        }
        return v;
    }
    double coordinate() {
        const double v = real();
        if (std::fabs(v) > 1e6) {
            throw Damaged{};
        }
        return v;
    }
    // Sizes no form has: a font or a frame line beyond them is damage.
    double bounded(double low, double high) {
        const double v = real();
        if (v < low || v > high) {
            throw Damaged{};
        }
        return v;
    }
    QByteArray bytes() {
        const quint32 n = u32();
        // Checked before the copy, so a damaged count of several gigabytes throws without
        // allocating anything.
        need(n);
        QByteArray b(data_ + pos_, qsizetype(n));
        pos_ += n;
        return b;
    }
    QString string() { return QString::fromUtf8(bytes()); }
    template <typename E>
    E choice(quint8 last) {
        // Fits only enumerations whose values run from 0 to last without gaps.
        const quint8 v = u8();
        if (v > last) {
            throw Damaged{};
        }
        return E(v);
    }
    qsizetype remaining() const { return size_ - pos_; }

private:
    void need(qsizetype n) {
        // Compares with what is left rather than adding n to pos_, so a huge count cannot
        // overflow. A count that turns negative where qsizetype has 32 bits is refused too.
        if (n < 0 || n > size_ - pos_) {
            throw Damaged{};
        }
    }
    const char* data_;
    qsizetype size_;
    qsizetype pos_ = 0;
};

// The order and width of these fields must match readObject exactly; nothing in the data marks
// where a field begins, so one difference shifts all that follows.
void writeObject(Writer& w, const ReportObject& o) {
    w.u8(quint8(o.kind));
    w.string(o.name);
    w.real(o.rect.x());
    w.real(o.rect.y());
    w.real(o.rect.width());
    w.real(o.rect.height());
    w.u8(o.frameSides);
    w.u8(quint8(o.frameStyle));
    w.real(o.frameWidth);
    w.u32(o.frameColor);
    w.u32(o.fill);
    w.string(o.font.family);
    w.real(o.font.size);
    w.u8(o.font.style);
    w.u32(o.font.color);
    w.u8(quint8(o.hAlign));
    w.u8(quint8(o.vAlign));
    // Four switches share one byte: a visible, word-wrapped object that neither stretches nor is
    // literal gives 1 + 4 = 5.
    w.u8(quint8((o.wordWrap ? 1 : 0) | (o.stretch ? 2 : 0) | (o.visible ? 4 : 0) |
                (o.literal ? 8 : 0)));
    w.string(o.format);
    w.string(o.text);
    w.bytes(o.picture);
}

ReportObject readObject(Reader& r) {
    ReportObject o;
    const quint8 kind = r.u8();
    // Kinds start at 1, so choice, which accepts 0, does not serve here.
    if (kind < 1 || kind > 5) {
        throw Damaged{};
    }
    o.kind = ObjectKind(kind);
    o.name = r.string();
    // Read into locals because the evaluation order of constructor arguments is unspecified, and
    // the four values could otherwise be swapped.
    const double x = r.coordinate();
    const double y = r.coordinate();
    const double w = r.coordinate();
    const double h = r.coordinate();
    o.rect = QRectF(x, y, w, h);
    o.frameSides = r.u8();
    if (o.frameSides > kFrameAll) {
        throw Damaged{};
    }
    o.frameStyle = r.choice<FrameStyle>(4);
    o.frameWidth = r.bounded(0, 100);
    o.frameColor = r.u32();
    o.fill = r.u32();
    o.font.family = r.string();
    o.font.size = r.bounded(0, 1000);
    o.font.style = r.u8();
    o.font.color = r.u32();
    o.hAlign = r.choice<HAlign>(3);
    o.vAlign = r.choice<VAlign>(2);
    const quint8 flags = r.u8();
    if (flags > 15) {
        throw Damaged{};
    }
    o.wordWrap = flags & 1;
    o.stretch = flags & 2;
    o.visible = flags & 4;
    o.literal = flags & 8;
    o.format = r.string();
    o.text = r.string();
    o.picture = r.bytes();
    return o;
}

}  // namespace

quint32 FrpFile::checksum(const char* data, qsizetype size) {
    return crc32(data, size);
}

QByteArray FrpFile::toBytes(const PreparedReport& report) {
    Writer body;
    for (const PreparedPage& page : report.pages) {
        body.real(page.size.width());
        body.real(page.size.height());
        body.u8(quint8(page.orientation));
        body.real(page.margins.left());
        body.real(page.margins.top());
        body.real(page.margins.right());
        body.real(page.margins.bottom());
        body.u8(page.visible ? 1 : 0);
        body.u32(quint32(page.objects.size()));
        for (const ReportObject& o : page.objects) {
            writeObject(body, o);
        }
    }
    // The header comes second because it needs the CRC of the finished body.
    Writer head;
    head.data().append(kMagic, 4);
    head.u16(kVersion);
    head.u16(0);
    head.u32(quint32(report.pages.size()));
    head.u32(crc32(body.data().constData(), body.data().size()));
    return head.data() + body.data();
}

// Both pointers must be valid. On success *error is left untouched.
bool FrpFile::fromBytes(const QByteArray& bytes, PreparedReport* out, QString* error) {
    out->clear();
    // The size test has to come first, or memcmp could read past the end of a short file.
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.constData(), kMagic, 4) != 0) {
        *error = QStringLiteral("Файл не является подготовленным отчетом.");
        return false;
    }
    Reader head(bytes.constData() + 4, kHeaderSize - 4);
    const quint16 version = head.u16();
    // The reserved field is skipped without a check, only to reach the page count.
    head.u16();
    const quint32 pageCount = head.u32();
    const quint32 crc = head.u32();
    // Tested before the CRC, so a file of a later version is reported as such and not as damaged.
    if (version > kVersion || version == 0) {
        *error = QStringLiteral("Подготовленный отчет записан неизвестной версией программы.");
        return false;
    }
    const char* body = bytes.constData() + kHeaderSize;
    const qsizetype bodySize = bytes.size() - kHeaderSize;
    // The CRC does not cover the header, so the page count is still unproven after this and is
    // checked against the body below.
    if (crc32(body, bodySize) != crc) {
        *error = QStringLiteral("Файл подготовленного отчета поврежден.");
        return false;
    }
    try {
        Reader r(body, bodySize);
        PreparedReport report;
        // Every page takes at least 54 bytes, so a count beyond that is damage.
        if (pageCount > quint64(bodySize) / 54) {
            throw Damaged{};
        }
        report.pages.reserve(qsizetype(pageCount));
        for (quint32 p = 0; p < pageCount; ++p) {
            PreparedPage page;
            const double width = r.coordinate();
            const double height = r.coordinate();
            page.size = QSizeF(width, height);
            page.orientation = r.choice<Orientation>(1);
            const double left = r.coordinate();
            const double top = r.coordinate();
            const double right = r.coordinate();
            const double bottom = r.coordinate();
            page.margins = QMarginsF(left, top, right, bottom);
            page.visible = r.choice<quint8>(1) == 1;
            const quint32 objects = r.u32();
            // An object with empty strings and no picture takes 87 bytes: 7 single bytes, 6 reals
            // (48), 3 colours (12) and 5 length counts (20). With 200 bytes left, at most 2
            // objects are believed, which also bounds the reserve.
            if (objects > quint64(r.remaining()) / 87) {
                throw Damaged{};
            }
            page.objects.reserve(qsizetype(objects));
            for (quint32 i = 0; i < objects; ++i) {
                page.objects.append(readObject(r));
            }
            report.pages.append(std::move(page));
        }
        // Leftover bytes mean that the page count was too small for the body.
        if (r.remaining() != 0) {
            throw Damaged{};
        }
        *out = std::move(report);
        return true;
    } catch (const Damaged&) {
        out->clear();
        *error = QStringLiteral("Файл подготовленного отчета поврежден.");
        return false;
    }
}

bool FrpFile::save(const PreparedReport& report, const QString& path, QString* error) {
    QSaveFile file(path);
    // Until commit succeeds the target keeps its old content; after a failure the temporary file
    // is dropped when file goes out of scope.
    if (!file.open(QIODevice::WriteOnly) || file.write(toBytes(report)) < 0 || !file.commit()) {
        *error = QStringLiteral("Не удается записать файл %1.").arg(path);
        return false;
    }
    return true;
}

bool FrpFile::load(const QString& path, PreparedReport* out, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // fromBytes is not reached on this path, so *out is emptied here to keep the same promise.
        out->clear();
        *error = QStringLiteral("Нет файла %1").arg(path);
        return false;
    }
    // Adds the path to the message from fromBytes. Both arguments are filled in one pass, so a
    // percent sign in either is not taken for a placeholder.
    if (!fromBytes(file.readAll(), out, error)) {
        *error = QStringLiteral("%1 (%2)").arg(*error, path);
        return false;
    }
    return true;
}

}  // namespace melta::report
