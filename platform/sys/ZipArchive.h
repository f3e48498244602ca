#pragma once
// Zip archives of files named relative to a base folder, over libzip. An archive is written
// whole from a list of relative names (stored with "/" between folders, deflated at level 9,
// with each file's time stamp); it can be listed, tested (every entry read through and its
// checksum compared) and extracted under a base folder.
//
// Extraction refuses the whole archive, writing nothing, when any entry's name is absolute,
// carries a drive letter or has a ".." part ("\" counts as a separator too), and when the
// archive is damaged: all chosen entries are first unpacked into a hidden folder inside the
// base and only moved over the existing files once every one of them came out whole. Existing
// files are found without regard to letter case (Paths.h). Failures are results with a code
// (0 is success) and a Russian message, never exceptions. Which files to store or extract,
// and what to tell the user, is the caller's.

#include <QString>
#include <QStringList>

#include <functional>

namespace melta::sys {

enum ZipError : int {
    ZipOk = 0,
    ZipOpenFailed = 1,   // the archive cannot be opened or is no zip archive
    ZipReadFailed = 2,   // an entry cannot be read or fails its checksum
    ZipWriteFailed = 3,  // the archive or an extracted file cannot be written
    ZipNoFiles = 4,      // nothing to store or nothing chosen to extract
    ZipBadName = 5,      // an entry's name leaves the base folder
};

struct ZipResult {
    int code = ZipOk;
    QString message;  // Russian, empty on success
    bool ok() const { return code == ZipOk; }
};

// Writes a new archive at zipPath (an existing file there is replaced only on success) of the
// files base + each relative name, stored under that name.
ZipResult writeZip(const QString& zipPath, const QString& baseFolder,
                   const QStringList& relativeNames);

// The names of the archive's entries, in archive order.
ZipResult listZip(const QString& zipPath, QStringList& names);

// Reads every entry through and checks its name and checksum; writes nothing.
ZipResult testZip(const QString& zipPath);

// Extracts the entries whose name `choose` accepts (all with an empty chooser) under
// baseFolder, keeping their folders and overwriting existing files. Folder entries are
// skipped. `extracted`, when given, receives the names written.
using ZipChooser = std::function<bool(const QString& name)>;
ZipResult extractZip(const QString& zipPath, const QString& baseFolder,
                     const ZipChooser& choose = {}, QStringList* extracted = nullptr);

// Receives the chosen entries of readZipEntries one after another: begin (with the size the
// archive gives, -1 when unknown), the bytes, end. A false result stops the reading; error()
// then says why (in Russian).
class ZipEntrySink {
public:
    virtual ~ZipEntrySink() = default;
    virtual bool begin(const QString& name, qint64 size) = 0;
    virtual bool write(const char* data, qint64 size) = 0;
    virtual bool end() = 0;
    virtual QString error() const = 0;
};

// Hands every entry that `choose` accepts (folder entries skipped) to the sink, checking
// each one's checksum as it is read.
ZipResult readZipEntries(const QString& zipPath, const ZipChooser& choose, ZipEntrySink& sink);

// True for a name that stays inside the base folder: relative, no drive, no "..".
bool isSafeZipName(const QString& name);

}  // namespace melta::sys
