#include "platform/xbase/RecordView.h"

#include "platform/xbase/XbaseError.h"

namespace melta::xbase {

std::optional<int> RecordView::fieldIndex(QStringView name) const {
    return file_.fieldIndex(name);
}

FieldInfo RecordView::fieldInfo(int index) const {
    if (index < 0 || index >= static_cast<int>(file_.fields().size())) {
        throw XbaseError(
            QStringLiteral("Нет поля номер %1 в таблице %2").arg(index).arg(file_.path()));
    }
    return file_.fields()[index].info;
}

Value RecordView::fieldValue(int index) const {
    if (index < 0 || index >= static_cast<int>(file_.fields().size())) {
        throw XbaseError(
            QStringLiteral("Нет поля номер %1 в таблице %2").arg(index).arg(file_.path()));
    }
    return file_.decode(record_, index);
}

}  // namespace melta::xbase
