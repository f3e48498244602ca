/*
 * Keeps one table together with its place on disk, its indexes and its display rules. Paths are
 * resolved at the moment of use, so the folder and the mode may be changed until the file is
 * opened. open() runs the hooks around the shared open step and either finishes completely or
 * leaves the table closed. Lookups borrow the same cursor that others are using, and so must put
 * it back.
 */
#include "core/TableComponent.h"

#include "core/Ml_Tool.h"
#include "platform/sys/Paths.h"
#include "platform/xbase/XbaseError.h"

#include <QFileInfo>

namespace melta {

TableComponent::TableComponent(QString name) : name_(std::move(name)) {}

TableComponent::~TableComponent() {
    close();
}

namespace {

// The system's name of a file in a folder given with or without its trailing separator.
QString inFolder(QString folder, const QString& file) {
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('\\')) &&
        !folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('\\');
    }
    return folder + file;
}

}  // namespace

QString TableComponent::resolve(const QString& name) const {
    return programFolder_.isEmpty() ? sys::resolvePath(name)
                                    : sys::resolvePath(programFolder_, name);
}

QString TableComponent::realPath() const {
    return resolve(inFolder(folder_, fileName_));
}

bool TableComponent::fileExists() const {
    return QFileInfo::exists(realPath());
}

// An index without a folder of its own lies beside the table.
QString TableComponent::indexRealPath(const IndexFileSpec& index) const {
    return resolve(inFolder(index.folder.isEmpty() ? folder_ : index.folder, index.file));
}

void TableComponent::setNewRowDefaults(RowDefaults defaults) {
    table_.setNewRowDefaults(std::move(defaults));
}

void TableComponent::open() {
    if (table_.isOpen()) {
        return;
    }
    try {
        // This hook runs before realPath() is taken, so it can still set the folder, the file name
        // or the mode.
        if (beforeOpen_) {
            beforeOpen_(*this);
        }
        table_.open(realPath(), mode_);
        runOpenStep();
        if (afterOpen_) {
            afterOpen_(*this);
        }
    } catch (...) {
        // A failure in a hook or an index must not leave a half-prepared table open, because the
        // next open() would see it as open and skip the whole step.
        table_.close();
        throw;
    }
}

// The open step shared by every table:
// 1. deleted rows hidden (text is translated by the engine on every read and write);
// 2. indexes closed, the cursor on the first row;
// 3. each index that the component builds is built (when missing, or always), then the
//    indexes are closed again;
// 4. the existing files are attached in the order given, the first one controlling.
void TableComponent::runOpenStep() {
    table_.setDeletedHidden(true);
    table_.closeIndexes();
    table_.first();
    // A read-only table builds nothing, not even a BuildAlways index, but still attaches the index
    // files that exist.
    const bool writable = mode_ != xbase::OpenMode::ReadOnly;
    for (const IndexFileSpec& index : indexes_) {
        const QString path = indexRealPath(index);
        const bool build =
            index.build == IndexBuild::BuildAlways ||
            (index.build == IndexBuild::BuildWhenMissing && !QFileInfo::exists(path));
        if (build && writable) {
            xbase::IndexOptions options;
            options.unique = index.unique;
            table_.createIndex(path, index.key, options);
            // Each built index is closed again so that the loop below alone decides the numbering
            // of the orders.
            table_.closeIndexes();
        }
    }
    for (const IndexFileSpec& index : indexes_) {
        const QString path = indexRealPath(index);
        // Files that are absent are passed over and the later ones move up: if the first of three
        // is missing, the second becomes order 1.
        if (QFileInfo::exists(path)) {
            table_.attachIndex(path);
        }
    }
    if (table_.indexCount() > 0) {
        table_.setOrder(1);
    }
    table_.first();
}

void TableComponent::close() {
    if (table_.isOpen()) {
        table_.close();
    }
}

void TableComponent::setActive(bool active) {
    if (active) {
        open();
    } else {
        close();
    }
}

bool TableComponent::active() const {
    return table_.isOpen();
}

bool TableComponent::seek(const QString& key) {
    if (!table_.isOpen() || table_.order() == 0) {
        return false;
    }
    return table_.seek(key);
}

void TableComponent::addDisplayField(DisplayField field) {
    displayFields_.append(std::move(field));
}

QString TableComponent::displayText(const QString& name) const {
    if (!table_.isOpen() || table_.eof()) {
        return {};
    }
    for (const DisplayField& field : displayFields_) {
        if (field.name.compare(name, Qt::CaseInsensitive) == 0) {
            // A width left at 0 cuts the text to nothing, so every display field needs its width
            // set.
            return field.text(table_).left(field.width);
        }
    }
    return {};
}

// With the controlling order keyed on exactly keyField, a seek of the padded key.
bool TableComponent::seekLookup(const QString& keyField, const QString& key) const {
    const std::optional<int> index = table_.fieldIndex(keyField);
    if (!index || table_.order() == 0 ||
        table_.indexKey(table_.order()).trimmed().compare(keyField, Qt::CaseInsensitive) != 0) {
        return false;
    }
    const xbase::FieldInfo info = table_.fieldInfo(*index);
    if (info.type != 'C' || key.size() > info.length) {
        return false;
    }
    // A seek matches prefixes, so the key is filled up to the field's width: in a field of 6, "12"
    // becomes "12" and four blanks and cannot stop at "123".
    return table_.seek(key.leftJustified(info.length, QLatin1Char(' ')));
}

QString TableComponent::lookupText(const QString& keyField, const QString& key,
                                   const QString& resultField) const {
    // Looking up moves the cursor, which is allowed only while no row is being edited; unknown
    // field names give an empty text too.
    if (!table_.isOpen() || table_.state() != xbase::Table::State::Browse ||
        !table_.fieldIndex(keyField) || !table_.fieldIndex(resultField)) {
        return {};
    }
    const QString wanted = RTrimBlank(key);
    const std::uint32_t saved = table_.recNo();
    QString result;
    try {
        bool found = seekLookup(keyField, wanted);
        if (!found) {
            // The slow way, a scan comparing the trimmed field with the trimmed key. The key is
            // quoted as a literal because it becomes part of an expression.
            found = table_.locate(
                QStringLiteral("RTRIM(%1)==%2").arg(keyField, xbase::quoteLiteral(wanted)));
        }
        if (found) {
            result = table_.asString(resultField);
        }
    } catch (const xbase::XbaseError&) {
        result.clear();
    }
    // Reached after an engine error as well, so the caller's row is current again whatever the
    // lookup met.
    table_.goTo(saved);
    return result;
}

void TableComponent::setFieldFormat(const QString& field, FieldFormat format) {
    formats_.insert(field.toUpper(), std::move(format));
}

// A field without a format gets one whose three strings are empty.
FieldFormat TableComponent::fieldFormat(const QString& field) const {
    return formats_.value(field.toUpper());
}

}  // namespace melta
