#include "platform/report/Report.h"

#include "platform/report/Preparer.h"

namespace melta::report {

Report::Report(Variables* variables) : variables_(variables) {}

void Report::addDataSet(const QString& name, DataSet* dataSet) {
    dataSets_.insert(name.toUpper(), dataSet);
}

void Report::removeDataSet(const QString& name) {
    dataSets_.remove(name.toUpper());
}

DataSet* Report::dataSet(const QString& name) const {
    return dataSets_.value(name.toUpper());
}

bool Report::prepare(QString* error) {
    prepared_.clear();
    try {
        Preparer preparer(*this);
        preparer.run();
    } catch (const ExpressionError& fault) {
        prepared_.clear();
        pass_ = 0;
        finalPass_ = false;
        if (error) {
            *error = QStringLiteral("Ошибка при подготовке отчета: %1.").arg(fault.message);
        }
        return false;
    }
    pass_ = 0;
    finalPass_ = false;
    return true;
}

}  // namespace melta::report
