#pragma once
// A drop-down of reference-book rows for the amount dialogs: each item shows the row's
// columns side by side and stands for the row's key. The combo copies the rows it is given
// and keeps no reference to their source.

#include "platform/ui/LookupSource.h"

#include <QComboBox>
#include <QStringList>

namespace melta {

class BookCombo : public QComboBox {
public:
    explicit BookCombo(QWidget* parent = nullptr);

    // Replaces the items; nothing is chosen afterwards.
    void setRows(const ui::LookupSource& rows);
    // The chosen row's key; with nothing chosen, a key set that no row has (or empty).
    QString key() const;
    // The key's item (compared without trailing blanks). A key no row has is kept as the
    // value and shown as the placeholder until a row is chosen.
    void setKey(const QString& key);
    void setRow(int row) { setCurrentIndex(row); }
    int row() const { return currentIndex(); }
    int rowCount() const { return static_cast<int>(keys_.size()); }
    // The second column of the chosen row (its name), or empty.
    QString name() const;

private:
    QStringList keys_;
    QString unlisted_;
    QStringList names_;
};

}  // namespace melta
