#pragma once
// A table component of a data module: one engine cursor over one dBASE file, with the folder
// it lives in, the NTX files its open step builds or attaches, the defaults of its new rows,
// its computed and looked-up display fields and the display formats of its fields. Opening it
// runs the open step every table of the system shares: deleted rows hidden, indexes built
// when missing (or every time, as the component says), the existing ones attached in order
// with the first one controlling, the cursor on the first row.
//
// Folders and file names are the system's Windows-style names, relative to the program
// folder (platform/sys resolves them) or to the folder the module gives, or absolute. The
// component keeps no reference to the rows it shows; what a row means is the data module's
// business.

#include "platform/xbase/Table.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace melta {

// What the open step does with one index file.
enum class IndexBuild {
    AttachIfPresent,   // attached when the file exists; otherwise the table goes without it
    BuildWhenMissing,  // built from its key when the file does not exist, then attached
    BuildAlways,       // built anew at every open
};

struct IndexFileSpec {
    QString file;         // "spis_fio.ntx"
    QString key;          // key expression, as the engine receives it
    bool unique = false;  // the first row of each key is kept
    IndexBuild build = IndexBuild::AttachIfPresent;
    QString folder;  // folder of the file; empty: the table's folder
};

// How a grid or an edit shows a field: a display format ("#0.00", "dd/mm/yyyy"), the format
// while it is edited, and an input mask ("!90/90/0000;1;_").
struct FieldFormat {
    QString displayFormat;
    QString editFormat;
    QString editMask;
};

class TableComponent {
public:
    using Hook = std::function<void(TableComponent&)>;
    using RowDefaults = std::function<void(xbase::Table&)>;
    // The text of a display field of the current row.
    using FieldText = std::function<QString(const xbase::Table&)>;

    // A field that is no column of the file: computed from the row, or looked up in another
    // table. Its text is cut to width.
    struct DisplayField {
        QString name;
        int width = 0;
        bool lookup = false;
        FieldText text;
    };

    explicit TableComponent(QString name);
    TableComponent(const TableComponent&) = delete;
    TableComponent& operator=(const TableComponent&) = delete;
    ~TableComponent();

    const QString& name() const { return name_; }

    // --- Where the file lies ---
    // The folder that relative names start from; empty (the default): the program folder.
    void setProgramFolder(const QString& folder) { programFolder_ = folder; }
    // The table's folder, with or without its trailing separator.
    void setFolder(const QString& folder) { folder_ = folder; }
    const QString& folder() const { return folder_; }
    void setFileName(const QString& fileName) { fileName_ = fileName; }
    const QString& fileName() const { return fileName_; }
    QString realPath() const;  // the resolved path of folder + file name
    bool fileExists() const;
    void setOpenMode(xbase::OpenMode mode) { mode_ = mode; }
    xbase::OpenMode openMode() const { return mode_; }

    void setIndexFiles(QList<IndexFileSpec> indexes) { indexes_ = std::move(indexes); }
    const QList<IndexFileSpec>& indexFiles() const { return indexes_; }
    QString indexRealPath(const IndexFileSpec& index) const;

    // --- Steps of the open; each may throw XbaseError, which ends the open ---
    void setBeforeOpen(Hook hook) { beforeOpen_ = std::move(hook); }
    void setAfterOpen(Hook hook) { afterOpen_ = std::move(hook); }
    void setNewRowDefaults(RowDefaults defaults);

    // Opens the file and runs the open step; an open component is left as it is. Throws
    // XbaseError (a missing file among them); the component is closed then.
    void open();
    void close();
    void setActive(bool active);
    bool active() const;

    // The cursor. Moving, seeking, editing and the rest are the engine's.
    xbase::Table& table() { return table_; }
    const xbase::Table& table() const { return table_; }
    // A prefix seek in the controlling order; false (and nothing moved) when the table is
    // closed or in natural order.
    bool seek(const QString& key);

    // --- Display fields ---
    void addDisplayField(DisplayField field);
    const QList<DisplayField>& displayFields() const { return displayFields_; }
    // The text of a display field of the current row; empty for an unknown name, a closed
    // table or the end of the file.
    QString displayText(const QString& name) const;

    // resultField of the first row whose keyField (without trailing blanks) equals key
    // (without trailing blanks); empty when the table is closed, editing, or has no such row.
    // The cursor stays where it was.
    QString lookupText(const QString& keyField, const QString& key,
                       const QString& resultField) const;

    // --- Formats of the file's fields, by upper-case name ---
    void setFieldFormat(const QString& field, FieldFormat format);
    FieldFormat fieldFormat(const QString& field) const;
    void clearFieldFormats() { formats_.clear(); }

private:
    void runOpenStep();
    QString resolve(const QString& name) const;
    bool seekLookup(const QString& keyField, const QString& key) const;

    QString name_;
    QString programFolder_;
    QString folder_;
    QString fileName_;
    xbase::OpenMode mode_ = xbase::OpenMode::Shared;
    QList<IndexFileSpec> indexes_;
    Hook beforeOpen_;
    Hook afterOpen_;
    mutable xbase::Table table_;  // a lookup moves it and puts it back
    QList<DisplayField> displayFields_;
    QHash<QString, FieldFormat> formats_;
};

}  // namespace melta
