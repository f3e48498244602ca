#include "viewer/biff/TExcelSST.h"

#include <QFile>
#include <QTextStream>

namespace melta::biff {

namespace {

// A BIFF8 string holds at most 65535 characters.
constexpr int kMaxChars = 65535;

int addTo(QStringList& list, QHash<QString, int>& index, int& counter, const QString& text) {
    if (text.isEmpty()) {
        return -1;
    }
    ++counter;
    const auto found = index.constFind(text);
    if (found != index.constEnd()) {
        return found.value();
    }
    list.append(text);
    index.insert(text, int(list.size()) - 1);
    return int(list.size()) - 1;
}

// Writes the table into SST and CONTINUE records of at most 8224 data bytes.
class SstWriter {
public:
    explicit SstWriter(BiffStream& stream) : stream_(stream) {}

    void Header(const QByteArray& header) {
        if (Room() < header.size()) {
            NextRecord();
        }
        record_.append(header);
    }
    void Chars(QStringView text, std::uint8_t option) {
        qsizetype at = 0;
        while (at < text.size()) {
            if (Room() < 2) {
                NextRecord();
                record_.append(char(option));
            }
            const qsizetype n = std::min<qsizetype>(text.size() - at, Room() / 2);
            for (qsizetype i = 0; i < n; ++i) {
                const char16_t c = text[at + i].unicode();
                record_.append(char(c & 0xFF));
                record_.append(char(c >> 8));
            }
            at += n;
        }
    }
    void Run(std::uint16_t position, std::uint16_t font) {
        if (Room() < 4) {
            NextRecord();
        }
        record_.append(char(position & 0xFF)).append(char(position >> 8));
        record_.append(char(font & 0xFF)).append(char(font >> 8));
    }
    void Finish() { Flush(); }

private:
    qsizetype Room() const { return BiffStream::kMaxRecordData - record_.size(); }
    void NextRecord() { Flush(); }
    void Flush() {
        stream_.WriteRecord(first_ ? 252 : 60, record_);
        first_ = false;
        record_.clear();
    }

    BiffStream& stream_;
    QByteArray record_;
    bool first_ = true;
};

QByteArray word(std::uint32_t v) {
    QByteArray b;
    b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
    return b;
}

}  // namespace

int TExcelSST::AddPlain(const QString& text) {
    return addTo(plain_, plainIndex_, plainAdded_, text);
}

int TExcelSST::AddRich(const QString& text) {
    return addTo(rich_, richIndex_, richAdded_, text);
}

void TExcelSST::AddRuns(const RunGroup& group) {
    groups_.push_back(group);
    if (!groupOf_.contains(group.String)) {
        groupOf_.insert(group.String, int(groups_.size()) - 1);
    }
}

int TExcelSST::AppendPlain(int index, const QString& text) {
    if (index < 0 || index >= PlainCount()) {
        return -1;
    }
    --plainAdded_;
    return AddPlain(plain_[index] + QLatin1Char(' ') + text);
}

int TExcelSST::AppendRich(int index, const QString& text, const QVector<TextRun>& runs) {
    if (index < 0 || index >= RichCount()) {
        return -1;
    }
    const QString old = rich_[index];
    QVector<TextRun> joined = Runs(index);
    const int count = RichCount();
    --richAdded_;
    const int added = AddRich(old + QLatin1Char(' ') + text);
    if (added == count) {
        for (TextRun run : runs) {
            run.Position += int(old.size()) + 1;
            joined.append(run);
        }
        AddRuns(RunGroup{added, joined});
    }
    return added;
}

QString TExcelSST::PlainText(int i) const {
    return i >= 0 && i < PlainCount() ? plain_[i] : QString();
}

QString TExcelSST::RichText(int i) const {
    return i >= 0 && i < RichCount() ? rich_[i] : QString();
}

QVector<TextRun> TExcelSST::Runs(int richIndex) const {
    const RunGroup* group = GroupOf(richIndex);
    return group != nullptr ? group->Runs : QVector<TextRun>();
}

RunGroup* TExcelSST::GroupOf(int richIndex) {
    const auto it = groupOf_.constFind(richIndex);
    return it == groupOf_.constEnd() ? nullptr : &groups_[std::size_t(it.value())];
}

const RunGroup* TExcelSST::GroupOf(int richIndex) const {
    return const_cast<TExcelSST*>(this)->GroupOf(richIndex);
}

// SST (252), continued in CONTINUE (60) records of at most 8224 data bytes each
// | offset | size | meaning                                                      |
// | 0      | 4    | additions of all strings (plain + rich)                      |
// | 4      | 4    | distinct strings (plain + rich)                              |
// | 8      | var  | the strings, plain first, then rich                          |
// A plain string: 2-byte character count, option byte 1, the characters as UTF-16LE.
// A rich string: count, option byte 9, 2-byte run count, the characters, then per run the
// position (2) and the font entry index + 1 (2); the run at position 0 is not written (the
// cell's format carries that font).
// A string header and a run are never split; a string cut inside its characters goes on in
// the next CONTINUE after one option byte (1 or 9); runs go on without one.
void TExcelSST::WriteSST(BiffStream& stream) const {
    SstWriter out(stream);
    QByteArray counts;
    counts.append(word(std::uint32_t(Additions()) & 0xFFFF))
        .append(word(std::uint32_t(Additions()) >> 16));
    const std::uint32_t distinct = std::uint32_t(PlainCount() + RichCount());
    counts.append(word(distinct & 0xFFFF)).append(word(distinct >> 16));
    out.Header(counts);
    for (const QString& s : plain_) {
        const QStringView text = QStringView(s).left(kMaxChars);
        out.Header(word(std::uint32_t(text.size())) + QByteArray(1, char(1)));
        out.Chars(text, 1);
    }
    for (int k = 0; k < RichCount(); ++k) {
        const QStringView text = QStringView(rich_[k]).left(kMaxChars);
        QVector<TextRun> runs;
        const QVector<TextRun> all = Runs(k);
        for (int r = 1; r < all.size() && runs.size() < 65535; ++r) {
            if (all[r].Position < text.size()) {
                runs.append(all[r]);
            }
        }
        out.Header(word(std::uint32_t(text.size())) + QByteArray(1, char(9)) +
                   word(std::uint32_t(runs.size())));
        out.Chars(text, 9);
        for (const TextRun& run : runs) {
            out.Run(std::uint16_t(run.Position), std::uint16_t(run.Font + 1));
        }
    }
    out.Finish();
}

bool TExcelSST::Dump(const QString& fileName) const {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        return false;
    }
    QTextStream out(&file);
    out << "SST text\n\n";
    for (int i = 0; i < PlainCount(); ++i) {
        out << QStringLiteral("%1= %2\n").arg(i, 3).arg(plain_[i]);
    }
    out << "\nSST rtf\n\n";
    for (int i = 0; i < RichCount(); ++i) {
        out << QStringLiteral("%1= %2\n").arg(i, 3).arg(rich_[i]);
    }
    return true;
}

}  // namespace melta::biff
