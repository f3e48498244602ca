#pragma once
// One table component of a data module: a cursor over a table file in a folder of the
// program folder, with the index files its open step attaches. The open step hides deleted
// rows (the engine's default), attaches those of its index files that exist in the order
// given (the first becomes the controlling order), rebuilds the indexes marked "built anew
// at every open", and goes to the first row. A missing index file leaves the table in
// natural order; a missing table file fails the open with the engine's error. Which folder
// and file a component names, and when it opens, are its module's.

#include "platform/xbase/Table.h"

#include <QString>
#include <QStringList>

namespace melta {

class BookTable {
public:
    // folder: the system's name relative to the program folder ("tabl\\") or an absolute
    // folder; file: the table file name ("DOCS.DBF").
    BookTable(QString programFolder, QString folder, QString file);

    void setLocation(const QString& folder, const QString& file);
    const QString& folder() const { return folder_; }
    const QString& file() const { return file_; }
    QString path() const;  // the real path of the table file

    // Index files (system names relative to the program folder, or absolute), attached in
    // this order when they exist.
    void setIndexFiles(const QStringList& files) { indexFiles_ = files; }
    const QStringList& indexFiles() const { return indexFiles_; }
    QString indexPath(int i) const;
    // An index built anew at every open (replaces the index files list).
    void setRebuiltIndex(const QString& file, const QString& key, bool unique);
    void setOpenMode(xbase::OpenMode mode) { mode_ = mode; }
    xbase::OpenMode openMode() const { return mode_; }

    void open();  // throws XbaseError
    void close();
    bool isOpen() const { return table_.isOpen(); }
    xbase::Table& table() { return table_; }
    const xbase::Table& table() const { return table_; }

    // A prefix seek in the controlling order; false (and nothing moved) without an index.
    bool seek(const QString& key);

private:
    QString resolve(const QString& name) const;

    QString programFolder_;
    QString folder_;
    QString file_;
    QStringList indexFiles_;
    QString rebuiltKey_;
    bool rebuiltUnique_ = false;
    xbase::OpenMode mode_ = xbase::OpenMode::Shared;
    xbase::Table table_;
};

}  // namespace melta
