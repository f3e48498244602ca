/*
 * Opens a table file together with its indexes and seeks in it. Setters just record the location
 * and index choice; open() turns them into real paths through resolve() and applies them. A change
 * made while the table is open therefore waits for the next open().
 */
#include "core/BookTable.h"

#include "platform/sys/Paths.h"

#include <QFile>

namespace melta {

BookTable::BookTable(QString programFolder, QString folder, QString file)
    : programFolder_(std::move(programFolder)),
      folder_(std::move(folder)),
      file_(std::move(file)) {}

void BookTable::setLocation(const QString& folder, const QString& file) {
    folder_ = folder;
    file_ = file;
}

QString BookTable::resolve(const QString& name) const {
    return sys::resolvePath(programFolder_, name);
}

QString BookTable::path() const {
    // Adds the separator when it is absent: "tabl" and "DOCS.DBF" give "tabl\DOCS.DBF", while an
    // empty folder leaves the bare file name.
    QString folder = folder_;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('\\')) &&
        !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('\\');
    return resolve(folder + file_);
}

QString BookTable::indexPath(int i) const {
    return resolve(indexFiles_[i]);
}

void BookTable::setRebuiltIndex(const QString& file, const QString& key, bool unique) {
    // The list shrinks to this one file because open() builds the index at position 0.
    indexFiles_ = {file};
    rebuiltKey_ = key;
    rebuiltUnique_ = unique;
}

void BookTable::open() {
    if (table_.isOpen())
        table_.close();
    table_.open(path(), mode_);
    // Drops whatever indexes came with the open, so order 1 below is one created or attached here.
    table_.closeIndexes();
    if (!rebuiltKey_.isEmpty()) {
        xbase::IndexOptions options;
        options.unique = rebuiltUnique_;
        table_.createIndex(indexPath(0), rebuiltKey_, options);
    } else {
        for (int i = 0; i < indexFiles_.size(); ++i)
            if (QFile::exists(indexPath(i)))
                table_.attachIndex(indexPath(i));
    }
    if (table_.indexCount() > 0)
        table_.setOrder(1);
    table_.first();
}

void BookTable::close() {
    if (table_.isOpen())
        table_.close();
}

bool BookTable::seek(const QString& key) {
    // Order 0 means natural order, which has no key to search by.
    if (!table_.isOpen() || table_.order() == 0)
        return false;
    return table_.seek(key);
}

}  // namespace melta
