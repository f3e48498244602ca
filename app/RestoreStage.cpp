/*
 * Restores an archive in three steps that must run in order. check lists what will be replaced and
 * removed, stage unpacks the entries into numbered files under the stage folder, and commit writes
 * a journal and carries it out. The journal is the turning point: without it the stage folder is
 * simply thrown away and the live files are as they were, with it FinishInterruptedRestore can
 * complete the work later. Staged file n belongs to members_[n], so both steps must meet the
 * entries in the same order.
 */
#include "app/RestoreStage.h"

#include "app/ArxBackup.h"
#include "platform/sys/Paths.h"
#include "platform/xbase/FileIo.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace melta {
namespace {

const QString kJournal = QStringLiteral("JOURNAL");
const QString kFiles = QStringLiteral("files");

// isInWork splits at forward slashes: "work\YEAR2004\SPIS.DBF" becomes "work/YEAR2004/SPIS.DBF",
// whose first part is "work".
QString relativeName(const QString& name) {
    return QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

bool isCardTable(const QString& fileName) {
    const QString lower = fileName.toLower();
    return lower == QLatin1String("spis.dbf") || lower == QLatin1String("ext_spis.dbf") ||
           lower == QLatin1String("inval.dbf");
}

bool isInWork(const QString& relative) {
    return relative.section(QLatin1Char('/'), 0, 0)
               .compare(QLatin1String("work"), Qt::CaseInsensitive) == 0;
}

QString writeFailureText(const QString& path, int error) {
    if (error == ENOSPC || error == EDQUOT)
        return QStringLiteral("Недостаточно места на диске для файла \"%1\"")
            .arg(QDir::toNativeSeparators(path));
    if (error == EIO)
        return QStringLiteral("Ошибка ввода-вывода при записи файла \"%1\"")
            .arg(QDir::toNativeSeparators(path));
    return QStringLiteral("Ошибка записи файла \"%1\": %2")
        .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(error)));
}

// A whole write of bytes at the end of fd, through the fault seam of the file layer.
int writeAll(int fd, const char* data, qint64 size) {
    if (const int error = xbase::io::fault::take(xbase::io::fault::Kind::Write))
        return error;
    qint64 done = 0;
    while (done < size) {
        // A write may take fewer bytes than asked. If 4096 of 10000 go out, the next round starts
        // at data + 4096 with 5904 left.
        const ssize_t n = ::write(fd, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0 sets no errno, so EIO stands for it and the loop cannot spin.
        if (n <= 0)
            return n < 0 ? errno : EIO;
        done += n;
    }
    return 0;
}

// Flushing a file does not by itself secure its name; the folder that holds the entry has to be
// flushed as well.
bool syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    return fd >= 0 && xbase::io::syncAndClose(fd);
}

// Writes a small file whole and on disk, then renames it into place.
bool writeDurably(const QString& path, const QByteArray& bytes, QString& error) {
    const QString part = path + QStringLiteral(".part");
    const int fd =
        ::open(QFile::encodeName(part).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int failure = fd < 0 ? errno : writeAll(fd, bytes.constData(), bytes.size());
    // The descriptor is flushed and closed even after a failed write, but the first error is the
    // one kept for the message.
    if (fd >= 0 && !xbase::io::syncAndClose(fd) && failure == 0)
        failure = errno;
    if (failure == 0 &&
        ::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) != 0)
        failure = errno;
    if (failure != 0) {
        QFile::remove(part);
        error = writeFailureText(path, failure);
        return false;
    }
    // A failure here leaves error as it was; commit supplies the text when it is empty.
    return syncFolder(QFileInfo(path).path());
}

// The staged copies of the entries, each flushed, closed and checked.
class StageWriter : public sys::ZipEntrySink {
public:
    explicit StageWriter(const QString& folder) : folder_(folder) {}

    bool begin(const QString& name, qint64 size) override {
        name_ = name;
        size_ = size;
        written_ = 0;
        // Files are named 0, 1, 2 in the order the entries arrive, and the journal refers to them
        // by that number.
        path_ = QDir(folder_).filePath(QString::number(count_++));
        fd_ = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                     0644);
        return fd_ >= 0 || fail(errno);
    }
    bool write(const char* data, qint64 size) override {
        if (const int error = writeAll(fd_, data, size))
            return fail(error);
        written_ += size;
        return true;
    }
    bool end() override {
        // Cleared before the close, so that neither fail() nor the destructor closes the same
        // descriptor again.
        const int fd = fd_;
        fd_ = -1;
        if (!xbase::io::syncAndClose(fd))
            return fail(errno);
        // A negative size is not compared. Otherwise an entry announced with 4096 bytes that
        // delivered 4000 fails as an I/O error.
        if (size_ >= 0 && written_ != size_)
            return fail(EIO);
        if (name_.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive) && !IsWholeDbf(path_)) {
            error_ = QStringLiteral("Файл \"%1\" архива не является таблицей").arg(name_);
            return false;
        }
        return true;
    }
    QString error() const override { return error_; }
    ~StageWriter() override {
        if (fd_ >= 0)
            ::close(fd_);
    }

private:
    // The error code comes in as an argument, so the close below cannot change it. The result is
    // false in every case, which lets callers return it directly.
    bool fail(int error) {
        error_ = writeFailureText(name_, error);
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
        return false;
    }

    QString folder_;
    QString name_;
    QString path_;
    QString error_;
    qint64 size_ = 0;
    qint64 written_ = 0;
    int count_ = 0;
    int fd_ = -1;
};

// The journal's lines: "R <n> <target>" puts staged file n in place of target, "D <target>"
// removes target; targets are relative to the program folder.
bool applyJournal(const QString& programFolder, const QString& stage, QString& error) {
    QFile journal(QDir(stage).filePath(kJournal));
    if (!journal.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Не читается журнал восстановления \"%1\"")
                    .arg(QDir::toNativeSeparators(journal.fileName()));
        return false;
    }
    const QStringList lines = QString::fromUtf8(journal.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        // Each journal line ends in a line feed, so the split yields an empty last piece.
        if (line.isEmpty())
            continue;
        const QString kind = line.section(QLatin1Char(' '), 0, 0);
        if (kind == QLatin1String("R")) {
            const QString staged = QDir(stage).filePath(kFiles + QLatin1Char('/') +
                                                        line.section(QLatin1Char(' '), 1, 1));
            // For "R 2 work/YEAR2004/SPIS.DBF" part 1 is "2" and everything from part 2 on is the
            // target, so blanks inside a target survive.
            const QString target =
                sys::resolvePath(programFolder, line.section(QLatin1Char(' '), 2));
            if (!QFileInfo::exists(staged))
                continue;  // put in place by the run that was cut short
            QDir().mkpath(QFileInfo(target).path());
            // The rename replaces an existing target in one step, so the target is at each moment
            // either the old file or the complete new one.
            if (::rename(QFile::encodeName(staged).constData(),
                         QFile::encodeName(target).constData()) != 0) {
                error = writeFailureText(target, errno);
                return false;
            }
        } else if (kind == QLatin1String("D")) {
            const QString target =
                sys::resolvePath(programFolder, line.section(QLatin1Char(' '), 1));
            if (QFileInfo::exists(target) && !QFile::remove(target)) {
                error = QStringLiteral("Не удается удалить файл \"%1\"")
                            .arg(QDir::toNativeSeparators(target));
                return false;
            }
        }
    }
    return true;
}

}  // namespace

// Compares the file's length with the one its header promises, which catches a table that was cut
// short. The records themselves are not read.
bool IsWholeDbf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray h = file.read(32);
    if (h.size() < 32)
        return false;
    // The header stores its numbers low byte first: bytes 0x61 0x00 give 97.
    const auto u16 = [&](int at) {
        return quint32(quint8(h[at])) | quint32(quint8(h[at + 1])) << 8;
    };
    const quint64 count = quint64(u16(4)) | quint64(u16(6)) << 16;
    const quint32 headerLength = u16(8);
    const quint32 recordLength = u16(10);
    const quint8 version = quint8(h[0]) & 0x07;
    // 33 is the 32 bytes read above plus the byte that ends the field list.
    if (version != 3 || headerLength < 33 || recordLength < 1)
        return false;
    // A header of 97 bytes with 10 records of 50 gives 597; 598 also passes, for the end-of-file
    // byte that may follow. The 64-bit count keeps the product from overflowing.
    const quint64 expected = headerLength + count * recordLength;
    const quint64 size = quint64(file.size());
    return size == expected || size == expected + 1;
}

RestoreStage::RestoreStage(const QString& programFolder) : folder_(programFolder) {}

RestoreStage::~RestoreStage() {
    // Once the journal is written the folder must outlive this object, even if commit failed
    // afterwards, because the next start needs it.
    if (!committed_)
        QDir(stageFolder(folder_)).removeRecursively();
}

QString RestoreStage::stageFolder(const QString& programFolder) {
    return sys::resolvePath(programFolder, QStringLiteral("arx\\restore"));
}

// Fills members_, removed_ and targets_ for commit, starting from empty lists so that a second
// check does not add to the first.
sys::ZipResult RestoreStage::check(const QString& zipPath) {
    members_.clear();
    removed_.clear();
    targets_.clear();
    if (sys::ZipResult result = sys::testZip(zipPath); !result.ok())
        return result;
    QStringList names;
    if (sys::ZipResult result = sys::listZip(zipPath, names); !result.ok())
        return result;
    bool cards = false;
    for (const QString& name : names) {
        if (name.endsWith(QLatin1Char('/')))
            continue;
        // One entry that is not program data refuses the whole archive, before anything is
        // unpacked.
        if (!IsArxRestoreEntry(name))
            return {sys::ZipBadName,
                    QStringLiteral("Файл \"%1\" архива не относится к данным программы").arg(name)};
        const QString target = relativeName(name);
        cards =
            cards || (isInWork(target) && QFileInfo(target).fileName().compare(
                                              QLatin1String("spis.dbf"), Qt::CaseInsensitive) == 0);
        // The position in this list is the staged file's number, so entries must not be reordered
        // or dropped afterwards.
        members_.push_back({name, target, 0});
        targets_ << sys::resolvePath(folder_, target);
    }
    if (!cards)
        return {sys::ZipNoFiles, QStringLiteral("В архиве нет сохраненных данных")};
    // The card tables of the years that the archive lacks go, as the restore has them.
    QDirIterator it(sys::resolvePath(folder_, QStringLiteral("work")), QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // targets_ already holds the paths the archive replaces. If it brings only the tables of
        // YEAR2004, a spis.dbf in the YEAR2003 folder is listed for removal. The comparison is of
        // whole path strings.
        if (isCardTable(QFileInfo(path).fileName()) && !targets_.contains(path)) {
            // Relative to the program folder, as applyJournal resolves it against that folder.
            removed_ << QDir(folder_).relativeFilePath(path);
            targets_ << path;
        }
    }
    return {};
}

sys::ZipResult RestoreStage::stage(const QString& zipPath) {
    const QString stage = stageFolder(folder_);
    // The folder goes whole, a journal in it included, so an interrupted restore has to be
    // finished before this call. Numbering starts at 0 again, and old files must not mix with new
    // ones.
    QDir(stage).removeRecursively();
    const QString files = QDir(stage).filePath(kFiles);
    if (!QDir().mkpath(files))
        return {sys::ZipWriteFailed, QStringLiteral("Не удается создать каталог \"%1\"")
                                         .arg(QDir::toNativeSeparators(files))};
    StageWriter writer(files);
    const sys::ZipResult result = sys::readZipEntries(
        zipPath, [](const QString& name) { return IsArxRestoreEntry(name); }, writer);
    if (!result.ok())
        QDir(stage).removeRecursively();
    return result;
}

bool RestoreStage::commit(QString& error) {
    const QString stage = stageFolder(folder_);
    QByteArray journal;
    for (int i = 0; i < members_.size(); ++i)
        journal += QStringLiteral("R %1 %2\n").arg(i).arg(members_[i].target).toUtf8();
    for (const QString& target : removed_)
        journal += QStringLiteral("D %1\n").arg(target).toUtf8();
    // The staged names are flushed before the journal is written, so a journal found on disk does
    // not refer to files that were lost.
    if (!syncFolder(QDir(stage).filePath(kFiles)) ||
        !writeDurably(QDir(stage).filePath(kJournal), journal, error)) {
        if (error.isEmpty())
            error = writeFailureText(stage, errno);
        return false;
    }
    // From here on the restore is finished, now or at the next start.
    committed_ = true;
    if (!applyJournal(folder_, stage, error)) {
        // False from here on does not mean the restore was dropped: the journal stays, and some
        // targets may already be replaced.
        error += QStringLiteral(". Восстановление будет завершено при следующем запуске программы");
        return false;
    }
    QDir(stage).removeRecursively();
    return true;
}

// True only when a journal was carried out to its end. A stage without a journal is removed and
// gives false.
bool FinishInterruptedRestore(const QString& programFolder) {
    const QString stage = RestoreStage::stageFolder(programFolder);
    if (!QFileInfo(stage).isDir())
        return false;
    QString error;
    const bool finish = QFileInfo::exists(QDir(stage).filePath(kJournal));
    // The stage folder is kept here, so the next start can try the same journal again.
    if (finish && !applyJournal(programFolder, stage, error))
        return false;
    QDir(stage).removeRecursively();
    return finish;
}

}  // namespace melta
