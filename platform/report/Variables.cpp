/*
 * Keeps named values in a hash keyed by the upper-cased name, with a parallel list of the same
 * keys for order. Both change together in set, unset and clear, so names can look up each listed
 * key.
 */
#include "platform/report/Variables.h"

#include "platform/report/ValueFormat.h"

namespace melta::report {

void Variables::set(const QString& name, const QVariant& value) {
    const QString key = name.toUpper();
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        entries_.insert(key, Entry{name, value});
        order_.append(key);
    } else {
        // Spelling and position stay as first set; only unset followed by set renews them.
        it->value = value;
    }
}

void Variables::unset(const QString& name) {
    const QString key = name.toUpper();
    if (entries_.remove(key) > 0) {
        order_.removeOne(key);
    }
}

bool Variables::isSet(const QString& name) const {
    return entries_.contains(name.toUpper());
}

QVariant Variables::value(const QString& name) const {
    auto it = entries_.constFind(name.toUpper());
    return it == entries_.constEnd() ? QVariant() : it->value;
}

// An unset name yields an invalid value, which formatValue prints as "".
QString Variables::text(const QString& name) const {
    return formatValue(value(name), QString());
}

QStringList Variables::names() const {
    QStringList out;
    out.reserve(order_.size());
    for (const QString& key : order_) {
        out.append(entries_.value(key).name);
    }
    return out;
}

void Variables::clear() {
    entries_.clear();
    order_.clear();
}

// Created on the first call and returned by reference, so changes reach all users.
Variables& Variables::global() {
    static Variables list;
    return list;
}

}  // namespace melta::report
