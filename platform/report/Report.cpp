/*
 * Keeps the data sets under upper-cased names and runs a preparation, turning a thrown fault into
 * false and a message. However prepare() ends, pass_ and finalPass_ go back to their idle values,
 * and after a fault the pages are empty.
 */
#include "platform/report/Report.h"

#include "platform/report/Preparer.h"

#include <exception>

namespace melta::report {

Report::Report(Variables* variables) : variables_(variables) {}

void Report::addDataSet(const QString& name, DataSet* dataSet) {
    // Adding "Lines" and then "LINES" replaces the first pointer.
    dataSets_.insert(name.toUpper(), dataSet);
}

void Report::removeDataSet(const QString& name) {
    dataSets_.remove(name.toUpper());
}

DataSet* Report::dataSet(const QString& name) const {
    // An unknown name gives nullptr, the hash's default value.
    return dataSets_.value(name.toUpper());
}

bool Report::failed(const QString& message, QString* error) {
    prepared_.clear();
    pass_ = 0;
    finalPass_ = false;
    if (error) {
        *error = QStringLiteral("Ошибка при подготовке отчета: %1.").arg(message);
    }
    return false;
}

bool Report::prepare(QString* error) {
    prepared_.clear();
    try {
        Preparer preparer(*this);
        preparer.run();
    } catch (const ExpressionError& fault) {
        return failed(fault.message, error);
    } catch (const std::exception& fault) {
        // A fault thrown by an event handler or a data set of the caller.
        return failed(QString::fromUtf8(fault.what()), error);
    }
    pass_ = 0;
    finalPass_ = false;
    return true;
}

}  // namespace melta::report
