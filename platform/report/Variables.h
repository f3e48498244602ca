#pragma once
// Report variables: one list of named values whose names match without regard to letter case.
// A variable that was never set (or was unset) is different from one set to the empty text:
// isSet tells them apart and value() of an unset name is an invalid QVariant. Values are
// QString, double, qint64/int, QDate, bool. The list keeps the spelling of the first set.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace melta::report {

class Variables {
public:
    void set(const QString& name, const QVariant& value);
    void unset(const QString& name);
    bool isSet(const QString& name) const;
    QVariant value(const QString& name) const;
    QString text(const QString& name) const;  // the value as text; empty when unset
    QStringList names() const;                // in the order they were first set
    void clear();
    int size() const { return int(entries_.size()); }

    // The process-wide list that reports use unless given their own.
    static Variables& global();

private:
    struct Entry {
        QString name;
        QVariant value;
    };
    QHash<QString, Entry> entries_;  // by upper-cased name
    QStringList order_;              // upper-cased names in the order of first set
};

}  // namespace melta::report
