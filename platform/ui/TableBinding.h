#pragma once
// The link between a table cursor and the data-aware edits of a window (the data source of
// the original's forms). It does not own the table. Edits show the fields of the current row
// and write what the user typed into the row, putting it in edit mode first when it is
// browsing (auto edit); posting the row is the caller's. Whoever moves the cursor calls
// rowChanged() so the edits follow.

#include <QObject>

namespace melta::xbase {
class Table;
}

namespace melta::ui {

class TableBinding : public QObject {
    Q_OBJECT
public:
    explicit TableBinding(xbase::Table& table, QObject* parent = nullptr);

    xbase::Table& table() const { return *table_; }
    bool autoEdit() const { return autoEdit_; }
    void setAutoEdit(bool on) { autoEdit_ = on; }
    // Puts the row in edit mode when it browses; false when the table cannot take an edit.
    bool ensureEditing();
    // Posts the row when it is being edited or inserted (PostIfEdit).
    void postIfEditing();

public slots:
    void rowChanged() { emit changed(); }

signals:
    void changed();

private:
    xbase::Table* table_;
    bool autoEdit_ = true;
};

// Implemented by every edit that can be bound to a field of a binding.
class DataAware {
public:
    virtual ~DataAware() = default;
    virtual void setDataSource(TableBinding* binding) = 0;
    virtual TableBinding* dataSource() const = 0;
    virtual void setDataField(const QString& field) = 0;
    virtual QString dataField() const = 0;
};

}  // namespace melta::ui
