// The person and table exports: the current person of the library, single figures of that
// person, and the names of the reference books.

#include "calclib/LibState.h"
#include "calclib/Ml04_Dll.h"
#include "core/ClipStr.h"
#include "core/DoxList.h"
#include "core/KDokMod.h"
#include "core/Ml_Tool.h"
#include "core/SpisDModule.h"
#include "core/SumNY.h"

using namespace melta;

namespace {

const QString kNoDocument = QStringLiteral("Документ не указан");
const QString kNoName = QStringLiteral("          ");  // ten blanks
constexpr int kKodYderWidth = 8;
constexpr int kNameWidth = 30;

// The current card's UNIC padded to its field width.
QString currentUnic(xbase::Table& spis) {
    const auto index = spis.fieldIndex(u"UNIC");
    // The width comes from the table when it has the field, with kUnicWidth as the fallback. Keys
    // are joined from parts without separators, so a wrong width would shift all that follows.
    const int width = index ? spis.fieldInfo(*index).length : kUnicWidth;
    return KeyUnic(FieldText{spis.asString(u"UNIC"), width});
}

// The name of a withholding code in SPR_YDER.DBF, "удерж." when it is not there.
QString withholdingName(TSpisDModule& m, const QString& code) {
    xbase::Table& t = m.ApTSprYder.table();
    if (t.isOpen() && t.indexCount() > 0) {
        t.setOrder(1);
        // The code is cut to eight characters for the seek, then compared whole. A nine-character
        // "123456789" seeks "12345678", but that row's name is refused and the default is
        // returned.
        if (t.seek(PadR(code.left(kKodYderWidth), kKodYderWidth)) &&
            t.asString(u"KOD_YDER").trimmed() == code.trimmed()) {
            return t.asString(u"NAME");
        }
    }
    return QStringLiteral("удерж.");
}

}  // namespace

bool SpisGoTo(std::int32_t RecNo) {
    return calclib::Export([&] {
        if (RecNo <= 0 || !SpisDModule) {
            return false;  // no record, or no run to select it in
        }
        xbase::Table& t = calclib::Module().ApTableSpis.table();
        const auto recNo = static_cast<std::uint32_t>(RecNo);
        t.goTo(recNo);
        // A number past the last row must not count as selected, so the row reached is checked
        // against the one asked for.
        return !t.eof() && t.recNo() == recNo;
    });
}

bool IsMan() {
    return calclib::Export([] {
        const xbase::Table& t = calclib::Module().ApTableSpis.table();
        return !t.eof() && t.asBool(u"MAN");
    });
}

// Adds SUMMA over the current card's rows with this code, one scope per month. The card must be
// selected beforehand, as with SpisGoTo; a first month after the last gives zero.
Money SumYderForKod(const QString& Kod, std::int32_t FirstMonth, std::int32_t LastMonth) {
    return calclib::Export([&] {
        TSpisDModule& m = calclib::Module();
        const QString unic = currentUnic(m.ApTableSpis.table());
        const QString code = PadR(Kod.left(kKodYderWidth), kKodYderWidth);
        xbase::Table& t = m.ApTYder.table();
        t.setOrder(1);
        Money sum;
        for (int month = FirstMonth; month <= LastMonth; ++month) {
            // The month takes two places, blank-filled: March is " 3" and December "12", which
            // keeps the code at a fixed position in the key.
            const QString key = unic + QString::asprintf("%2d", month) + code;
            t.setScope(key, key);
            for (t.first(); !t.eof(); t.skip()) {
                sum += t.asMoney(u"SUMMA");
            }
            // Without this the table would stay restricted to the last month's key for its next
            // user.
            t.clearScope();
        }
        return sum;
    });
}

Money DoxOneMes(std::int32_t Month) {
    Money sum;
    // Summa is indexed from 0, so months 1..12 map to 0..11 and anything else yields zero instead
    // of reading outside it.
    if (Month < 1 || Month > 12) {
        return sum;
    }
    for (const TRecDoxKod& line : ListDoxMes) {
        // ListDoxMes is used as it stands, so it has to be filled for the wanted person before the
        // call. A line counts when both flags are set.
        if (line.YesDox && line.Opn) {
            sum += line.Summa[Month - 1];
        }
    }
    return sum;
}

std::vector<TSumNYItem> GetListSumNY() {
    return calclib::Export([] {
        // Names are written into the shared ListSumNY itself, and the caller receives a copy of
        // it. Kind 0 is labelled as an accrual; other kinds are looked up by code.
        for (TSumNYItem& item : ListSumNY) {
            const QString name = item.Kind != 0
                                     ? withholdingName(calclib::Module(), item.Kod.text())
                                     : QStringLiteral("Начисл.");
            item.Name.assign(name.left(kNameWidth));
        }
        return ListSumNY;
    });
}

void OpenApTableSprDok() {
    calclib::Export([] {
        TableComponent& docs = calclib::DModSprav().ApTableSprDok;
        docs.open();
        // The open mode and index list are set while the table is closed, and the second open
        // applies them.
        docs.close();
        docs.setOpenMode(xbase::OpenMode::ReadOnly);
        docs.setIndexFiles({{QStringLiteral("spr_dok.ntx"),
                             {},
                             false,
                             IndexBuild::AttachIfPresent,
                             QStringLiteral("tabl\\")}});
        docs.open();
    });
}

QString NamePasp(const QString& Code) {
    if (Code.isEmpty()) {
        return kNoName;
    }
    return calclib::Export([&] {
        // The reference table is not opened here; OpenApTableSprDok does that. Until it is open
        // the answer is kNoDocument, while an empty or unknown code gives ten blanks.
        TDModSprav* sprav = calclib::ExistingDModSprav();
        if (!sprav || !sprav->ApTableSprDok.active()) {
            return kNoDocument;
        }
        TableComponent& docs = sprav->ApTableSprDok;
        if (!docs.seek(Code)) {
            return kNoName;
        }
        return docs.table().asString(u"NAME");
    });
}
