#include "core/forms/BookCombo.h"

namespace melta {
namespace {
QString trimmedRight(const QString& text) {
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' ')) {
        --n;
    }
    return text.left(n);
}
}  // namespace

BookCombo::BookCombo(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (row >= 0) {
            unlisted_.clear();
            setPlaceholderText(QString());
        }
    });
}

void BookCombo::setRows(const ui::LookupSource& rows) {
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
        keys_ << trimmedRight(rows.keyAt(row));
        names_ << (columns.size() > 1 ? columns.at(1).trimmed() : QString());
    }
    setCurrentIndex(-1);
}

QString BookCombo::key() const {
    const int row = currentIndex();
    return row >= 0 && row < keys_.size() ? keys_.at(row) : unlisted_;
}

void BookCombo::setKey(const QString& key) {
    const QString wanted = trimmedRight(key);
    const int row = static_cast<int>(keys_.indexOf(wanted));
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
