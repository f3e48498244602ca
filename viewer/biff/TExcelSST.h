#pragma once
// The shared string table of a workbook: the distinct plain texts and the distinct formatted
// (rich) texts of its cells, each list in order of first addition, with the font runs of the
// rich texts. Cells name a plain string by its index and rich string k by PlainCount() + k.
// Every addition is counted, also one that finds its text already stored. Texts are compared
// exactly (letter case counts). WriteSST cuts the table into an SST record and CONTINUE
// records so that no string header and no font run is split between records.

#include "viewer/biff/BiffStream.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <cstdint>
#include <vector>

namespace melta::biff {

// A font run: from this character position on, the text is in this font entry.
struct TextRun {
    std::int32_t Position = 0;
    std::int32_t Font = 0;
    bool operator==(const TextRun&) const = default;
};

// The runs of one rich string, the first at position 0, positions ascending.
struct RunGroup {
    std::int32_t String = 0;
    QVector<TextRun> Runs;
};

class TExcelSST {
public:
    // The index of the text; -1 for the empty text (not stored, not counted).
    int AddPlain(const QString& text);
    int AddRich(const QString& text);
    void AddRuns(const RunGroup& group);
    // The index of the string old text + " " + text, for the one cell that named string index
    // and now names the joined one (its addition moves there); the old string stays as it is
    // for the other cells. -1 for an index out of range.
    int AppendPlain(int index, const QString& text);
    // The same for a rich string: a new joined string has the old string's runs followed by
    // the given ones moved right by the old length + 1.
    int AppendRich(int index, const QString& text, const QVector<TextRun>& runs);

    QString PlainText(int i) const;  // empty out of range
    QString RichText(int i) const;
    QVector<TextRun> Runs(int richIndex) const;
    int PlainCount() const { return int(plain_.size()); }
    int RichCount() const { return int(rich_.size()); }
    int Additions() const { return plainAdded_ + richAdded_; }

    void WriteSST(BiffStream& stream) const;
    // "SST text", the plain strings, "SST rtf", the rich strings; false when not written.
    bool Dump(const QString& fileName) const;

private:
    RunGroup* GroupOf(int richIndex);
    const RunGroup* GroupOf(int richIndex) const;

    QStringList plain_;
    QStringList rich_;
    QHash<QString, int> plainIndex_;
    QHash<QString, int> richIndex_;
    std::vector<RunGroup> groups_;
    QHash<int, int> groupOf_;  // rich string -> its first group
    int plainAdded_ = 0;
    int richAdded_ = 0;
};

}  // namespace melta::biff
