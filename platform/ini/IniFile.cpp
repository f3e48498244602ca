/*
 * Keeps the settings file as a list of text lines and searches them for each read, so that a write
 * can change one line and leave the rest as they stood. Reads go through refresh, which reloads
 * the bytes and parses them when they differ from the cached ones, and then through findSection
 * and findKey. Writes refresh too, edit a copy of the lines in applyEntry and hand it to store.
 */
#include "platform/ini/IniFile.h"

#include "platform/text/CodePage.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace melta::ini {
namespace {

bool isComment(const QString& trimmed) {
    return trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
}

// Text after the closing bracket is ignored: "[ Main ] x" gives "Main". A line with no closing
// bracket is no header, and entryOf rejects it as well, so it stays an inert line of the section
// around it.
std::optional<QString> sectionOf(const QString& line) {
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('['))) {
        return std::nullopt;
    }
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0) {
        return std::nullopt;
    }
    return t.mid(1, close - 1).trimmed();
}

struct Entry {
    QString key;
    QString value;
};

std::optional<Entry> entryOf(const QString& line) {
    const QString t = line.trimmed();
    if (t.isEmpty() || isComment(t) || t.startsWith(QLatin1Char('['))) {
        return std::nullopt;
    }
    // The first equals sign splits the line, so "a=b=c" has the key a and the value b=c. A line
    // without the sign, or starting with it, is no entry.
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq <= 0) {
        return std::nullopt;
    }
    Entry e{t.left(eq).trimmed(), t.mid(eq + 1).trimmed()};
    if (e.key.isEmpty()) {
        return std::nullopt;
    }
    const QString& v = e.value;
    // Two characters are needed at least, or a lone quote would count as both ends of a pair.
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) &&
        v.back() == v.front()) {
        e.value = v.mid(1, v.size() - 2);
    }
    return e;
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Index of the first header of the section, or -1.
qsizetype findSection(const std::vector<QString>& lines, const QString& section) {
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto name = sectionOf(lines[i]);
        if (name && sameName(*name, section)) {
            return static_cast<qsizetype>(i);
        }
    }
    return -1;
}

// One past the last line of the section whose header is at `header`.
qsizetype sectionEnd(const std::vector<QString>& lines, qsizetype header) {
    qsizetype i = header + 1;
    while (i < static_cast<qsizetype>(lines.size()) && !sectionOf(lines[i])) {
        ++i;
    }
    return i;
}

// Returns an index into all the lines, not one relative to the header. When a key stands twice in
// its section the first one wins, for reading and replacing alike.
qsizetype findKey(const std::vector<QString>& lines, qsizetype header, const QString& key) {
    const qsizetype end = sectionEnd(lines, header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const auto e = entryOf(lines[i]);
        if (e && sameName(e->key, key)) {
            return i;
        }
    }
    return -1;
}

// write may take only part of the buffer, so the loop moves on by what was accepted; a call
// interrupted by a signal is tried again.
bool writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// umask can be read only by setting it, hence the second call that puts the old mask back. A mask
// of 022 gives 0644.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {}

// A file that does not exist counts as an empty one, so reads give defaults and a first write can
// create it. A file that exists but cannot be read sets unreadable_, which makes writeEntries
// refuse.
void IniFile::refresh() const {
    QByteArray bytes;
    bool unreadable = false;
    QFile file(path_);
    if (file.exists()) {
        if (file.open(QIODevice::ReadOnly)) {
            bytes = file.readAll();
            unreadable = file.error() != QFileDevice::NoError;
        } else {
            unreadable = true;
        }
    }
    if (loaded_ && !unreadable && !unreadable_ && bytes == bytes_) {
        return;
    }
    parse(unreadable ? QByteArray() : bytes);
    bytes_ = bytes;
    unreadable_ = unreadable;
    loaded_ = true;
}

void IniFile::parse(const QByteArray& bytes) const {
    lines_.clear();
    lineEnd_ = bytes.contains('\n') && !bytes.contains("\r\n") ? QStringLiteral("\n")
                                                               : QStringLiteral("\r\n");
    QStringList parts = text::fromAnsi(bytes).split(QLatin1Char('\n'));
    // The break that ends the last line leaves an empty part after it. Kept, it would become an
    // extra blank line at each write, because store ends each line with a break.
    if (!parts.isEmpty() && parts.back().isEmpty()) {
        parts.removeLast();
    }
    for (QString& line : parts) {
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        lines_.push_back(line);
    }
}

std::optional<QString> IniFile::lookup(const QString& section, const QString& key) const {
    refresh();
    const qsizetype header = findSection(lines_, section);
    if (header < 0) {
        return std::nullopt;
    }
    const qsizetype at = findKey(lines_, header, key);
    if (at < 0) {
        return std::nullopt;
    }
    // findKey returns only lines that entryOf accepts, so the result can be dereferenced without a
    // test.
    return entryOf(lines_[static_cast<size_t>(at)])->value;
}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    return lookup(section, key).value_or(defaultValue);
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const {
    const auto text = lookup(section, key);
    if (!text) {
        return defaultValue;
    }
    bool ok = false;
    // toInt also fails on a number outside the range of int, which then gives the default.
    const int value = text->trimmed().toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const {
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::sectionExists(const QString& section) const {
    refresh();
    return findSection(lines_, section) >= 0;
}

bool IniFile::valueExists(const QString& section, const QString& key) const {
    return lookup(section, key).has_value();
}

// Puts one entry into the lines: replaces the key's value, adds the key at the end of its
// section (before trailing blank lines), or adds the section at the end of the file.
void IniFile::applyEntry(std::vector<QString>& lines, const IniEntry& entry) {
    // A line break inside a value would end the entry and start a line of its own.
    QString clean = entry.value;
    clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));

    const qsizetype header = findSection(lines, entry.section);
    if (header < 0) {
        if (!lines.empty() && !lines.back().trimmed().isEmpty()) {
            lines.emplace_back();
        }
        lines.push_back(QLatin1Char('[') + entry.section + QLatin1Char(']'));
        lines.push_back(entry.key + QLatin1Char('=') + clean);
    } else if (const qsizetype at = findKey(lines, header, entry.key); at >= 0) {
        // The key keeps the letter case it has in the file, not the caller's.
        const QString spelling = entryOf(lines[static_cast<size_t>(at)])->key;
        lines[static_cast<size_t>(at)] = spelling + QLatin1Char('=') + clean;
    } else {
        // With the header at 0, an entry at 1 and blanks at 2 and 3, the end is 4 and steps back
        // to 2, so the new entry follows the old one and the blanks stay below.
        qsizetype insertAt = sectionEnd(lines, header);
        while (insertAt > header + 1 &&
               lines[static_cast<size_t>(insertAt - 1)].trimmed().isEmpty()) {
            --insertAt;
        }
        lines.insert(lines.begin() + insertAt, entry.key + QLatin1Char('=') + clean);
    }
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    return writeEntries({IniEntry{section, key, value}});
}

bool IniFile::writeEntries(const std::vector<IniEntry>& entries) {
    refresh();
    if (unreadable_) {
        return false;  // never replace a file whose text could not be read
    }
    // Edits go to a copy, so a failed store leaves the cached lines matching what was read. A
    // section added by one entry is found by the next.
    std::vector<QString> lines = lines_;
    for (const IniEntry& entry : entries) {
        applyEntry(lines, entry);
    }
    if (!store(lines)) {
        return false;
    }
    loaded_ = false;  // the next call reads what is on disk
    return true;
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value) {
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value) {
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// The new text goes to a temporary file beside the target, is synced, and replaces the target
// by rename: 1. the temporary file is complete on disk; 2. only then the name moves over.
bool IniFile::store(const std::vector<QString>& lines) const {
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += lineEnd_;
    }
    const QByteArray bytes = text::toAnsi(text);
    const QByteArray target = QFile::encodeName(path_);
    // mkstemp fills in the X characters in place, so tmpl then holds the real name. The file lies
    // beside the target because rename cannot cross file systems.
    QByteArray tmpl = target + ".XXXXXX";
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    // mkstemp creates the file for its owner alone, so the target's permission bits are carried
    // over, or the usual ones for a new file are set.
    const mode_t mode = ::stat(target.constData(), &st) == 0 ? (st.st_mode & 07777) : newFileMode();
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    // close stands first in the condition so that the descriptor is released even after a failure.
    ok = ::close(fd) == 0 && ok;
    if (ok) {
        ok = ::rename(tmpl.constData(), target.constData()) == 0;
    }
    if (!ok) {
        ::unlink(tmpl.constData());
        return false;
    }
    // Syncing the directory makes the rename itself durable. Its outcome does not change the
    // result, since the new file is already in place.
    const QByteArray dir = QFile::encodeName(QFileInfo(path_).absolutePath());
    const int dirFd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace melta::ini
