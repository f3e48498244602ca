#pragma once
// Data-aware edits: each shows one field of its binding's current row and writes the typed
// value back into the row when the user leaves the field (the row put in edit mode first).
// A text edit may force upper case; a date edit uses the "dd.mm.yyyy" mask; a money edit keeps
// two decimals; a lookup combo stores the key of the chosen row of another table.
// A value the field cannot take is refused with a message and the field shows the row again.

#include "platform/ui/DateEdit.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/TableBinding.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>

namespace melta::xbase {
struct Value;
}

namespace melta::ui {

// The shared part: which binding and field, and the moves between the row and the widget.
class FieldLink {
public:
    FieldLink(QWidget* owner, std::function<void()> show);
    void setBinding(TableBinding* binding);
    TableBinding* binding() const { return binding_; }
    QString field;
    bool canRead() const;
    xbase::Value read() const;
    // Writes into the row; false (after a message) when it cannot.
    bool write(const xbase::Value& value);

private:
    QWidget* owner_;
    std::function<void()> show_;
    QPointer<TableBinding> binding_;
    QMetaObject::Connection connection_;
};

#define MELTA_DATA_AWARE                                 \
public:                                                  \
    void setDataSource(TableBinding* binding) override { \
        link_.setBinding(binding);                       \
    }                                                    \
    TableBinding* dataSource() const override {          \
        return link_.binding();                          \
    }                                                    \
    void setDataField(const QString& field) override {   \
        link_.field = field;                             \
        showField();                                     \
    }                                                    \
    QString dataField() const override {                 \
        return link_.field;                              \
    }                                                    \
    void showField();                                    \
                                                         \
private:                                                 \
    FieldLink link_;

class DbLineEdit : public QLineEdit, public DataAware {
    Q_OBJECT
    MELTA_DATA_AWARE
public:
    explicit DbLineEdit(QWidget* parent = nullptr);
    void setUpperCase(bool on) { upper_ = on; }

private:
    void store();
    bool upper_ = false;
};

class DbDateEdit : public DateEdit, public DataAware {
    Q_OBJECT
    MELTA_DATA_AWARE
public:
    explicit DbDateEdit(QWidget* parent = nullptr);

private:
    void store();
};

class DbMoneyEdit : public MoneyEdit, public DataAware {
    Q_OBJECT
    MELTA_DATA_AWARE
public:
    explicit DbMoneyEdit(QWidget* parent = nullptr);

private:
    void store();
};

class DbNumberEdit : public NumberEdit, public DataAware {
    Q_OBJECT
    MELTA_DATA_AWARE
public:
    explicit DbNumberEdit(QWidget* parent = nullptr, int decimals = 0);

private:
    void store();
};

class DbCheckBox : public QCheckBox, public DataAware {
    Q_OBJECT
    MELTA_DATA_AWARE
public:
    explicit DbCheckBox(const QString& text, QWidget* parent = nullptr);

private:
    void store();
};

class DbLookupCombo : public LookupCombo, public DataAware {
    Q_OBJECT
    MELTA_DATA_AWARE
public:
    explicit DbLookupCombo(QWidget* parent = nullptr);

private:
    void store();
};

#undef MELTA_DATA_AWARE

}  // namespace melta::ui
