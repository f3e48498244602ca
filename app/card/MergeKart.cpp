/*
 * Moves a person's rows to a changed key and, when another card has that key, folds the edited
 * card into it. MergeKart first looks for the second card, then asks, and only after that writes:
 * rekey follows the person key, moveUnic follows UNIC, and the edited card is deleted last. The
 * cursor of SPIS moves during this, so the edited card's record number is kept and returned to
 * before its fields are copied or it is deleted.
 */
#include "app/card/MergeKart.h"

#include "core/CommVar.h"
#include "core/SpisDModule.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/Table.h"

namespace melta {
namespace {

const char* const kKeyFields[] = {"SURNAME", "NAME", "PATRON", "TAB_N"};

// The component open while the merge works on it; closed again when it was closed.
class OpenedHere {
public:
    explicit OpenedHere(TableComponent& c) : c_(c), was_(c.active()) {
        if (!was_)
            c_.open();
        // Order 1 is what the seeks and scopes below work by; a component that was open already
        // keeps it afterwards.
        if (c_.table().indexCount() > 0)
            c_.table().setOrder(1);
    }
    ~OpenedHere() {
        if (!was_)
            c_.close();
    }
    OpenedHere(const OpenedHere&) = delete;
    OpenedHere& operator=(const OpenedHere&) = delete;
    xbase::Table& table() { return c_.table(); }

private:
    TableComponent& c_;
    bool was_;
};

// Every row of the old key gets the card's key fields.
void rekey(TableComponent& component, const xbase::Table& card, const QString& oldKey) {
    OpenedHere opened(component);
    xbase::Table& t = opened.table();
    // Posting the new key takes the row out of the old one, so each seek finds the next row left.
    // The keys must differ, or the loop would not end.
    while (t.seek(oldKey)) {
        t.edit();
        for (const char* f : kKeyFields)
            t.setString(QString::fromLatin1(f), card.asString(QString::fromLatin1(f)));
        t.post();
    }
}

// The rows of one UNIC go to another; with a suffix, a row whose key (UNIC + suffix) the
// kept person has already stays where it is.
void moveUnic(TableComponent& component, const QString& from, const QString& to,
              const std::function<QString(const xbase::Table&)>& suffix = {}) {
    OpenedHere opened(component);
    xbase::Table& t = opened.table();
    t.setScope(from, from);
    // The record numbers are gathered before anything is written, because a changed UNIC takes its
    // row out of the scope being walked.
    std::vector<std::uint32_t> rows;
    for (t.first(); !t.eof(); t.skip())
        rows.push_back(t.recNo());
    t.clearScope();
    for (std::uint32_t r : rows) {
        t.goTo(r);
        if (suffix) {
            const QString key = to + suffix(t);
            const bool held = t.seek(key);
            t.goTo(r);
            if (held)
                continue;
        }
        t.edit();
        t.setString(u"UNIC", to);
        t.post();
    }
}

QString monthSuffix(const xbase::Table& t) {
    // Month 3 gives " 3", two characters wide, so the key sought is UNIC followed by " 3".
    return QStringLiteral("%1").arg(t.asInteger(u"MES"), 2);
}

}  // namespace

QString CardKey(const xbase::Table& spis) {
    QString key;
    for (const char* f : kKeyFields) {
        const QString name = QString::fromLatin1(f);
        // Without the padding "АБ" with "В" and "А" with "БВ" would give the same key.
        key += spis.asString(name).leftJustified(spis.fieldInfo(*spis.fieldIndex(name)).length);
    }
    return key;
}

bool AskMerge() {
    return ui::confirm(QStringLiteral("Обнаружена карточка с таким-же Ф.И.О. и таб/номером. "
                                      "Обьединить обе карточки?")) == ui::Yes;
}

bool MergeKart(TSpisDModule& m, const QString& newKey, const QString& oldKey,
               const MergeQuestion& question, bool ownRows) {
    xbase::Table& spis = m.ApTableSpis.table();
    const std::uint32_t r = spis.recNo();
    spis.setOrder(1);
    const QString unic = spis.asString(u"UNIC");
    QString keptUnic;
    bool duplicate = false;
    if (spis.seek(newKey)) {
        if (spis.recNo() != r) {
            duplicate = true;
        } else {
            // The seek stops at the first card of the key; when that is the edited one, a twin can
            // only be the next row in this order.
            spis.skip();
            duplicate = !spis.eof() && CardKey(spis) == newKey;
        }
        if (duplicate)
            keptUnic = spis.asString(u"UNIC");
    }
    bool result = true;
    if (duplicate && !question()) {
        result = false;
    } else {
        spis.goTo(r);
        if (ownRows) {
            rekey(m.ApTDoxod, spis, oldKey);
            rekey(m.ApTMes, spis, oldKey);
        }
        if (duplicate) {
            moveUnic(m.ApTYder, unic, keptUnic);
            moveUnic(m.ApTStaj, unic, keptUnic);
            moveUnic(m.ApTMesESN, unic, keptUnic, monthSuffix);
            moveUnic(m.ApTInval, unic, keptUnic, [](const xbase::Table&) { return QString(); });
            moveUnic(m.ApTExtSpis, unic, keptUnic, [](const xbase::Table&) { return QString(); });
            spis.goTo(r);
            spis.deleteRecord();
        }
    }
    if (!duplicate || !result)
        spis.goTo(r);
    const int order =
        ProgIni ? ProgIni->readInteger(QStringLiteral("Main"), QStringLiteral("iOrderSpis"), 1) : 1;
    if (spis.indexCount() >= order)
        spis.setOrder(order);
    return result;
}

}  // namespace melta
