#pragma once
// A text field that turns what is typed into upper case (Cyrillic too), keeping the cursor.

#include <QLineEdit>

namespace melta::ui {

class UpperLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit UpperLineEdit(QWidget* parent = nullptr);
};

}  // namespace melta::ui
