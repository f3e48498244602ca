/*
 * Copies the current row between xbase tables by field name and sets the display formats of a
 * component's fields. Both copy routines run through one template, which walks the target's
 * fields, asks a predicate about the matching source field and converts the value to the target's
 * type before setting it. A full copy leaves the target in edit mode and one cut short leaves it
 * posted, so a caller can finish either case with PostIfEdit, which does nothing in Browse state.
 */
#include "core/LibZETables.h"

#include "core/CommVar.h"
#include "platform/xbase/XbaseError.h"

#include <QSet>

#include <optional>

namespace melta {
namespace {

using xbase::FieldInfo;
using xbase::Table;
using xbase::Value;

// The source value in the form of the target field, or nullopt when it has none.
std::optional<Value> converted(const Value& value, const FieldInfo& target) {
    // A target type outside C, N, D and L has no conversion and gives nullopt, which copyFields
    // takes as a failed copy.
    switch (target.type) {
        case 'C':
            switch (value.type) {
                case Value::Type::Character:
                    return value;
                case Value::Type::Numeric:
                    // The value's own decimals set the digits written, so 12.5 with 2 decimals
                    // becomes "12.50"; the length of the target field is not looked at here.
                    return Value::character(QString::number(value.number, 'f', value.decimals));
                case Value::Type::Date:
                    return Value::character(ShortDateText(value.date));
                case Value::Type::Logical:
                    return Value::character(value.logical ? QStringLiteral("T")
                                                          : QStringLiteral("F"));
            }
            break;
        case 'N':
            if (value.type == Value::Type::Numeric) {
                return value;
            }
            if (value.type == Value::Type::Character) {
                const QString text = value.text.trimmed();
                if (text.isEmpty()) {
                    return Value::numeric(0);
                }
                bool ok = false;
                const double number = text.toDouble(&ok);
                if (ok) {
                    return Value::numeric(number);
                }
            }
            break;
        case 'D':
            if (value.type == Value::Type::Date) {
                return value;
            }
            if (value.type == Value::Type::Character) {
                const QString text = value.text.trimmed();
                const QDate date = QDate::fromString(text, QString::fromLatin1(kShortDateFormat));
                // Blank text gives an invalid QDate that is passed on as an empty date; other text
                // that does not parse, such as "31.02.2020", falls through to nullopt.
                if (text.isEmpty() || date.isValid()) {
                    return Value::ofDate(date);
                }
            }
            break;
        case 'L':
            if (value.type == Value::Type::Logical) {
                return value;
            }
            if (value.type == Value::Type::Character) {
                const QString text = value.text.trimmed().toUpper();
                if (text.isEmpty() || text == u"F" || text == u"N") {
                    return Value::ofLogical(false);
                }
                if (text == u"T" || text == u"Y") {
                    return Value::ofLogical(true);
                }
            }
            break;
        default:
            break;
    }
    return std::nullopt;
}

// Copies the fields of target that source has and that choose() accepts (by the source
// field). A value that cannot be copied posts the target and ends the copy.
template <typename Choose>
void copyFields(const Table& source, Table& target, Choose choose) {
    if (target.state() == Table::State::Browse) {
        target.edit();
    }
    bool failed = false;
    // The handler covers the field loop only: an XbaseError from edit() above or from the post
    // below goes to the caller.
    try {
        for (const FieldInfo& field : target.fields()) {
            const std::optional<int> from = source.fieldIndex(field.name);
            // A field that the source lacks or the predicate refuses keeps its target value and is
            // no failure, unlike a value without a conversion, which stops the loop.
            if (!from || !choose(source.fieldInfo(*from))) {
                continue;
            }
            const std::optional<Value> value = converted(source.value(*from), field);
            if (!value) {
                // Fields are taken in the target's order, so those before this one stay copied and
                // those after it keep their old values.
                failed = true;
                break;
            }
            target.setValue(field.name, *value);
        }
    } catch (const xbase::XbaseError&) {
        failed = true;
    }
    if (failed) {
        PostIfEdit(target);
    }
}

}  // namespace

void SetFieldFormats(TableComponent& component) {
    for (const FieldInfo& field : component.table().fields()) {
        if (field.type == 'N' && field.decimals == 2) {
            component.setFieldFormat(field.name, {"#0.00", "#0.00", {}});
        } else if (field.type == 'D') {
            component.setFieldFormat(field.name, {"dd/mm/yyyy", {}, "!90/90/0000;1;_"});
        }
    }
}

void CopyRecFields(const Table& source, Table& target) {
    copyFields(source, target, [](const FieldInfo&) { return true; });
}

void CopySpisNoAdres(const Table& source, Table& target) {
    // Fields named here keep what the target holds. The entries must be in upper case, because the
    // lookup uses the upper-cased field name.
    static const QSet<QString> keptTexts = {"KOD_REGION", "DISTRICT", "TOWN", "PUNKT", "STREET",
                                            "HOUSE",      "KOR",      "FLAT", "UNIC",  "SURNAME",
                                            "PATRON",     "NAME",     "TAB_N"};
    static const QSet<QString> keptNumbers = {"FACE_PI", "KOD_STATE"};
    copyFields(source, target, [](const FieldInfo& field) {
        const QString name = field.name.toUpper();
        // Each list counts for its own field type only: a character field named FACE_PI would be
        // copied, since that name is listed among the numbers.
        switch (field.type) {
            case 'C':
                return !keptTexts.contains(name);
            case 'D':
                return true;
            case 'N':
                return !keptNumbers.contains(name);
            case 'L':
                return name != QLatin1String("AUTOVICH");
            default:
                return false;
        }
    });
}

void PostIfEdit(Table& table) {
    if (table.state() == Table::State::Edit || table.state() == Table::State::Insert) {
        table.post();
    }
}

}  // namespace melta
