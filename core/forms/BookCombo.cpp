/*
 * Fills a drop-down from copied rows, with keys_ and names_ parallel to the items so that the
 * current index finds both. A key without a row is held in unlisted_ while the index is -1, and
 * choosing a row discards it through the index-change signal.
 */
#include "core/forms/BookCombo.h"

#include "core/Ml_Tool.h"

namespace melta {

BookCombo::BookCombo(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (row >= 0) {
            unlisted_.clear();
            setPlaceholderText(QString());
        }
    });
}

void BookCombo::setRows(const ui::LookupSource& rows) {
    // Filling can select an item by itself; blocking the signal keeps that from wiping an unlisted
    // key, which therefore survives a refill.
    const QSignalBlocker blocker(this);
    clear();
    keys_.clear();
    names_.clear();
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QStringList columns = rows.columnsAt(row);
        QStringList shown;
        for (const QString& column : columns) {
            shown << column.trimmed();
        }
        addItem(shown.join(QStringLiteral("  ")));
        // Trimmed the same way as in setKey, or the lookup there would miss.
        keys_ << RTrimBlank(rows.keyAt(row));
        names_ << (columns.size() > 1 ? columns.at(1).trimmed() : QString());
    }
    setCurrentIndex(-1);
}

QString BookCombo::key() const {
    const int row = currentIndex();
    return row >= 0 && row < keys_.size() ? keys_.at(row) : unlisted_;
}

void BookCombo::setKey(const QString& key) {
    const QString wanted = RTrimBlank(key);
    const int row = static_cast<int>(keys_.indexOf(wanted));
    // A missing key gives -1, which clears the choice; among duplicate keys the first row wins.
    setCurrentIndex(row);
    if (row < 0) {
        unlisted_ = wanted;
        setPlaceholderText(wanted);
    }
}

QString BookCombo::name() const {
    const int row = currentIndex();
    return row >= 0 && row < names_.size() ? names_.at(row) : QString();
}

}  // namespace melta
