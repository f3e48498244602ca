// A restore on a small disk that is full at several points: it either finishes or leaves the
// folder as it was and says that the disk is full. The folder lies on a tmpfs of its own,
// mounted in a child process with a private mount namespace.

#include "app/ArxBackup.h"
#include "core/CommVar.h"
#include "demo/DemoFolder.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "support/Application.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace melta;

namespace {

constexpr int kNoTmpfs = 77;

bool writeText(const char* path, const QByteArray& text) {
    const int fd = ::open(path, O_WRONLY);
    const bool ok = fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size();
    if (fd >= 0)
        ::close(fd);
    return ok;
}

// A private mount namespace (as root, or as the user mapped to root of a new user namespace).
bool privateMounts() {
    if (::unshare(CLONE_NEWNS) != 0) {
        const QByteArray uid = QByteArray::number(::getuid());
        const QByteArray gid = QByteArray::number(::getgid());
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        writeText("/proc/self/setgroups", "deny");
        if (!writeText("/proc/self/uid_map", "0 " + uid + " 1") ||
            !writeText("/proc/self/gid_map", "0 " + gid + " 1"))
            return false;
    }
    return ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Runs body in a child on a tmpfs mounted at folder; its exit code, kNoTmpfs without one.
int onTmpfs(const QString& folder, const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (!privateMounts() ||
            ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=48m") != 0)
            _exit(kNoTmpfs);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

QMap<QString, QByteArray> snapshot(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString name = QDir(folder).relativeFilePath(file);
        QFile f(file);
        if ((name.endsWith(".dbf", Qt::CaseInsensitive) || name == "MELTA.INI") &&
            f.open(QIODevice::ReadOnly))
            files.insert(name, f.readAll());
    }
    return files;
}

// Fills the disk of folder but for about spare bytes.
void fill(const QString& folder, qint64 spare) {
    QFile filler(QDir(folder).filePath("filler"));
    filler.open(QIODevice::WriteOnly);
    const QByteArray chunk(1 << 16, 'x');
    while (filler.write(chunk) == chunk.size() && filler.flush()) {
    }
    filler.close();
    filler.resize(std::max<qint64>(0, QFileInfo(filler).size() - spare));
}

// The restore's outcome on the disk full but for spare bytes; 0 when sound.
int restoreOnFullDisk(const QString& folder, qint64 spare) {
    melta::test::application();
    demo::buildDemoFolder(folder);
    sys::setProgramFolder(folder);
    if (!OpenProgramSettings(folder))
        return 2;
    QStringList messages;
    ui::setMessageHandler([&](const ui::Message& m) {
        messages << m.text;
        return m.kind == ui::MessageKind::Confirmation ? ui::Yes : ui::Ok;
    });
    ArxBackup(ArxPlace::Reserve, {});
    const auto archived = snapshot(folder);
    QFile::remove(QDir(folder).filePath("tabl/FIRMA.DBF"));
    QFile::copy(QDir(folder).filePath("tabl/SHOP.DBF"), QDir(folder).filePath("tabl/FIRMA.DBF"));
    const auto before = snapshot(folder);
    fill(folder, spare);
    messages.clear();
    ArxRestore(ArxPlace::Reserve, {});
    QFile::remove(QDir(folder).filePath("filler"));
    const QString last = messages.value(messages.size() - 1);
    std::fprintf(stderr, "spare %lld: %s\n", static_cast<long long>(spare),
                 last.toLocal8Bit().constData());
    const QStringList left =
        QDir(QDir(folder).filePath("arx")).entryList({"*.part*", "tmp.zip"}, QDir::Files);
    if (!left.isEmpty())
        return 7;
    if (last == "Успешное восстановление данных")
        return snapshot(folder) == archived ? 0 : 3;
    if (snapshot(folder) != before)
        return 4;
    if (!last.startsWith("ВНИМАНИЕ! НЕудачное восстановление данных") ||
        !last.contains("Недостаточно места"))
        return 5;
    return QDir(QDir(folder).filePath("arx/restore")).exists() ? 6 : 10;
}

}  // namespace

TEST(DiskFull, RestoreOnAFullDiskLeavesTheFolderAsItWas) {
    int refused = 0;
    for (const qint64 spare : {0LL, 8LL << 10, 32LL << 10, 64LL << 10, 128LL << 10, 256LL << 10,
                               512LL << 10, 1LL << 20, 16LL << 20}) {
        SCOPED_TRACE(spare);
        QTemporaryDir dir;
        const int result =
            onTmpfs(dir.path(), [&] { return restoreOnFullDisk(dir.path(), spare); });
        if (result == kNoTmpfs)
            GTEST_SKIP() << "no tmpfs can be mounted here";
        if (result == 10) {
            ++refused;
            continue;
        }
        EXPECT_EQ(result, 0);
    }
    EXPECT_GT(refused, 0);
}
