/*
 * Ties each edit widget to one field of a binding's current row through a FieldLink. Values come
 * in when the binding signals a change or is replaced: the link runs the widget's showField().
 * They go out through store(), which hands a typed xbase value to FieldLink::write(). The line
 * edits store only when their modified flag is set, so merely passing through a field writes
 * nothing.
 */
#include "platform/ui/DbEdits.h"

#include "platform/ui/MessageBox.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/XbaseError.h"

namespace melta::ui {

FieldLink::FieldLink(QWidget* owner, std::function<void()> show)
    : owner_(owner), show_(std::move(show)) {}

void FieldLink::setBinding(TableBinding* binding) {
    // Dropped first, so that a former binding can no longer refresh this widget.
    QObject::disconnect(connection_);
    binding_ = binding;
    if (binding_)
        connection_ = QObject::connect(binding_, &TableBinding::changed, owner_, show_);
    // Runs for a null binding too, which lets the widget empty itself.
    show_();
}

bool FieldLink::canRead() const {
    // The QPointer turns null when the binding is destroyed, so the widget then counts as having
    // no row.
    if (!binding_ || field.isEmpty())
        return false;
    const xbase::Table& t = binding_->table();
    // The order matters: the cursor and the fields are asked about only on an open table. Past the
    // last row there is nothing to read.
    return t.isOpen() && !t.eof() && t.fieldIndex(field).has_value();
}

// Call only after canRead() has returned true; the binding is used here without a check.
xbase::Value FieldLink::read() const {
    return binding_->table().value(field);
}

bool FieldLink::write(const xbase::Value& value) {
    // Nothing is written unless the row is in edit mode. On false the store() methods of the line
    // edits leave the modified flag alone.
    if (!canRead() || !binding_->ensureEditing())
        return false;
    try {
        binding_->table().setValue(field, value);
        return true;
    } catch (const xbase::XbaseError& e) {
        error(e.message());
        // Puts the row's own value back over the refused one.
        show_();
        return false;
    }
}

// --- text ---

DbLineEdit::DbLineEdit(QWidget* parent) : QLineEdit(parent), link_(this, [this] { showField(); }) {
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (!upper_ || t == t.toUpper())
            return;
        const int pos = cursorPosition();
        // setText() does not emit textEdited, so this handler is not entered again. It does move
        // the cursor to the end, hence the saved position.
        setText(t.toUpper());
        setModified(true);  // setText clears the flag
        setCursorPosition(pos);
    });
    connect(this, &QLineEdit::editingFinished, this, &DbLineEdit::store);
}

void DbLineEdit::showField() {
    // Trailing blanks are the field's padding; leading ones belong to the value.
    setText(link_.canRead() ? link_.binding()->table().asString(link_.field) : QString());
    // Limits typing to the width of the bound field, taken anew at each show because the binding
    // or field may have changed. At least 1 is kept, since a limit of 0 would block typing.
    if (link_.canRead())
        setMaxLength(qMax(1, link_.binding()
                                 ->table()
                                 .fieldInfo(*link_.binding()->table().fieldIndex(link_.field))
                                 .length));
}

void DbLineEdit::store() {
    // The flag is cleared only after a successful write.
    if (isModified() && link_.write(xbase::Value::character(text())))
        setModified(false);
}

// --- date ---

DbDateEdit::DbDateEdit(QWidget* parent) : DateEdit(parent), link_(this, [this] { showField(); }) {
    connect(this, &QLineEdit::editingFinished, this, &DbDateEdit::store);
}

void DbDateEdit::showField() {
    setDate(link_.canRead() ? link_.read().date : QDate());
}

void DbDateEdit::store() {
    if (!isModified())
        return;
    // A blank field passes this test and is stored as a null date.
    if (!isAcceptable()) {
        // The message must be built before showField() replaces the wrong text. Showing the row
        // also clears the modified flag, so leaving the field again does not repeat the warning.
        warning(QStringLiteral("Неверная дата: %1.").arg(text()));
        showField();
        return;
    }
    if (link_.write(xbase::Value::ofDate(date())))
        setModified(false);
}

// --- money ---

DbMoneyEdit::DbMoneyEdit(QWidget* parent)
    : MoneyEdit(parent), link_(this, [this] { showField(); }) {
    connect(this, &QLineEdit::editingFinished, this, &DbMoneyEdit::store);
}

void DbMoneyEdit::showField() {
    setValue(link_.canRead() ? link_.binding()->table().asMoney(link_.field) : Money());
}

void DbMoneyEdit::store() {
    if (isModified() && link_.write(xbase::Value::numeric(value().toDouble(), 0, 2)))
        setModified(false);
}

// --- number ---

DbNumberEdit::DbNumberEdit(QWidget* parent, int decimals)
    : NumberEdit(parent, decimals), link_(this, [this] { showField(); }) {
    connect(this, &QLineEdit::editingFinished, this, &DbNumberEdit::store);
}

void DbNumberEdit::showField() {
    if (link_.canRead())
        setValue(link_.read().number);
    else
        clear();
}

void DbNumberEdit::store() {
    if (isModified() && link_.write(xbase::Value::numeric(value(), 0, decimals())))
        setModified(false);
}

// --- check box ---

DbCheckBox::DbCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(text, parent), link_(this, [this] { showField(); }) {
    // clicked comes only from the user, whereas toggled would also fire on setChecked() in
    // showField() and write the shown value back.
    connect(this, &QCheckBox::clicked, this, &DbCheckBox::store);
}

void DbCheckBox::showField() {
    setChecked(link_.canRead() && link_.read().logical);
}

void DbCheckBox::store() {
    link_.write(xbase::Value::ofLogical(isChecked()));
}

// --- lookup combo ---

DbLookupCombo::DbLookupCombo(QWidget* parent)
    : LookupCombo(parent), link_(this, [this] { showField(); }) {
    connect(this, &LookupCombo::keyChosen, this, &DbLookupCombo::store);
}

void DbLookupCombo::showField() {
    setKey(link_.canRead() ? link_.read().text : QString());
}

void DbLookupCombo::store() {
    link_.write(xbase::Value::character(key()));
}

}  // namespace melta::ui
