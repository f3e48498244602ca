#pragma once
// A lookup combo: a drop-down list of another table's rows showing their columns side by
// side; the chosen row's key is the combo's value. Choosing a row makes it the source's
// current row. The combo does not own its source; the source must outlive it.

#include "platform/ui/LookupSource.h"

#include <QComboBox>

namespace melta::ui {

class LookupCombo : public QComboBox {
    Q_OBJECT
public:
    explicit LookupCombo(QWidget* parent = nullptr);

    void setSource(LookupSource* source);  // reloads the rows
    LookupSource* source() const { return source_; }
    void reload();

    QString key() const;              // empty when nothing is chosen
    void setKey(const QString& key);  // no row when the key is unknown
    void setRow(int row);
    int row() const { return currentIndex(); }

signals:
    void keyChosen(const QString& key);

private:
    LookupSource* source_ = nullptr;
};

}  // namespace melta::ui
