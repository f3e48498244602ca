/*
 * Serves expressions from a DbfFile's field list and one borrowed record, decoding a field anew on
 * each call, so changes to the buffer show at once.
 */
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

bool RecordView::storedText(int index, QByteArrayView& bytes) const {
    if (index < 0 || index >= static_cast<int>(file_.fields().size())) {
        return false;
    }
    const DbfFile::Field& f = file_.fields()[index];
    // Only a C field lying wholly inside the record qualifies; otherwise bytes stays untouched.
    // The result points into the record without copying, so it lasts no longer than that buffer.
    if (f.info.type != 'C' || record_.size() < f.offset + f.info.length) {
        return false;
    }
    bytes = record_.sliced(f.offset, f.info.length);
    return true;
}

}  // namespace melta::xbase
