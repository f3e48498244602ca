/*
 * Shows a source's rows in a combo whose popup is a table, and reports the key of the row picked.
 * reload() copies the rows into a fresh item model, while key() and setKey() go to the source by
 * row number, so model and source must hold the same rows in the same order: call reload() after
 * the source's rows change. A pick by the user moves the source's current row first and then emits
 * keyChosen.
 */
#include "platform/ui/LookupCombo.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

namespace melta::ui {

LookupCombo::LookupCombo(QWidget* parent) : QComboBox(parent) {
    auto* view = new QTableView(this);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view->setShowGrid(false);
    setView(view);
    setMaxVisibleItems(14);
    // activated comes only from a choice by the user, so setKey(), setRow() and reload() neither
    // move the source's current row nor emit keyChosen.
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int row) {
        if (source_ && row >= 0)
            source_->setCurrentRow(row);
        emit keyChosen(key());
    });
}

void LookupCombo::setSource(LookupSource* source) {
    source_ = source;
    reload();
}

void LookupCombo::reload() {
    auto* model = new QStandardItemModel(this);
    if (source_) {
        const QStringList headers = source_->headers();
        model->setColumnCount(qMax<int>(1, headers.size()));
        model->setHorizontalHeaderLabels(headers);
        for (int row = 0; row < source_->rowCount(); ++row) {
            QList<QStandardItem*> items;
            for (const QString& col : source_->columnsAt(row))
                items << new QStandardItem(col.trimmed());
            model->appendRow(items);
        }
    }
    setModel(model);  // the combo deletes the model it owned before
    setModelColumn(0);
    // setModel() selects the first row of a filled model by itself, so the choice is cleared after
    // it.
    setCurrentIndex(-1);
}

QString LookupCombo::key() const {
    const int row = currentIndex();
    if (!source_ || row < 0 || row >= source_->rowCount())
        return {};
    return source_->keyAt(row);
}

void LookupCombo::setKey(const QString& key) {
    setCurrentIndex(source_ ? source_->findKey(key) : -1);
}

void LookupCombo::setRow(int row) {
    setCurrentIndex(row);
}

}  // namespace melta::ui
