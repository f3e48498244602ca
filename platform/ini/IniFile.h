#pragma once
// The settings file (MELTA.INI): a text file of [sections] and key=value lines in code page
// 1251. Sections and keys match without regard to letter case ("bFrView" is "bFRView"); every
// read names the default returned when the key is missing; every write reaches the disk
// before it returns, through a temporary file beside the target and a rename, so a crash
// never leaves half a file. Other sections, keys, comments, blank lines and their order
// survive a write. Each call reads the file again (it is parsed again only when its bytes
// changed), so a value written by another object on the same file, or by another program,
// is seen at once.
//
// Callers pass a real path (resolve Windows-style names with platform/sys first). A write
// that fails returns false and leaves the file as it was; reads never fail.
//
// Line forms (anything else is kept as it stands and otherwise ignored):
//
// | form            | meaning                                                     |
// |-----------------|-------------------------------------------------------------|
// | `[name]`        | a section header; blanks around the name are ignored        |
// | `key=value`     | an entry; blanks around key and value are ignored, and one  |
// |                 | pair of matching quotes ('...' or "...") around the value   |
// | `;text`, `#...` | a comment                                                   |

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace melta::ini {

struct IniEntry {
    QString section, key, value;
};

class IniFile {
public:
    explicit IniFile(QString path);

    const QString& path() const { return path_; }

    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue) const;
    // A decimal integer (blanks around allowed); any other text gives the default.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    // Stored as an integer: 0 is false, any other number true; other texts give the default.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;

    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInteger(const QString& section, const QString& key, int value);
    bool writeBool(const QString& section, const QString& key, bool value);
    // Many entries in one write, in order, as if written one by one: all reach the disk
    // together or none does.
    bool writeEntries(const std::vector<IniEntry>& entries);

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;

private:
    void refresh() const;
    void parse(const QByteArray& bytes) const;
    std::optional<QString> lookup(const QString& section, const QString& key) const;
    static void applyEntry(std::vector<QString>& lines, const IniEntry& entry);
    bool store(const std::vector<QString>& lines) const;

    QString path_;
    mutable QByteArray bytes_;
    mutable bool loaded_ = false;
    mutable bool unreadable_ = false;
    mutable std::vector<QString> lines_;
    mutable QString lineEnd_ = QStringLiteral("\r\n");
};

}  // namespace melta::ini
