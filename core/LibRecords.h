#pragma once
// The records that cross the calculation library's boundary, each laid out once. Both sides
// are built by the same compiler; the layouts keep the original sizes (fields on 4-byte
// boundaries), checked below. Money fields hold the amount times 10 000; texts are
// ShortString (length byte, code page 1251). What each field means belongs to the module
// that fills the record; zeroing is in Ml_Tool.

#include "core/ShortString.h"
#include "platform/text/Money.h"

#include <QDate>

#include <array>
#include <cstddef>
#include <cstdint>

namespace melta {

#pragma pack(push, 4)

// Twelve Money values, one per month (index 0 is January).
struct TArr12 {
    Money v[12];
    Money& operator[](int month0) { return v[month0]; }
    const Money& operator[](int month0) const { return v[month0]; }
};

// The ESN month record: 92 Money values, index k at byte offset 8 k.
struct TRecOneMesESN {
    static constexpr int kSize = 92;
    Money v[kSize];
    Money& operator[](int k) { return v[k]; }
    const Money& operator[](int k) const { return v[k]; }
};

// The NDFL record of one person for a range of months.
//
// | offset | field     | offset | field     | offset | field     |
// |--------|-----------|--------|-----------|--------|-----------|
// | 0      | DoxMes    | 72     | DoxMesIs  | 144    | reserved  |
// | 8      | SkidMes   | 80     | DoxMesYd  | 148    | Vigod     |
// | 16     | VichMes   | 88     | Divid     | 156    | VigObl    |
// | 24     | Skid      | 96     | DivObl    | 164    | PriIs     |
// | 32     | Vich      | 104    | NadIs     | 172    | PriYd     |
// | 40     | Doxod     | 112    | NadYd     | 180    | PriMesIs  |
// | 48     | DoxObl    | 120    | NadMesIs  | 188    | PriMesYd  |
// | 56     | DoxIs     | 128    | NadMesYd  | 196    | DoxNeOpn  |
// | 64     | DoxYd     | 136    | Dolg      | 204    | Imush     |
// |        |           |        |           | 212    | DivMesObl |
struct TRecOneMesNDFL {
    Money DoxMes, SkidMes, VichMes, Skid, Vich, Doxod, DoxObl, DoxIs, DoxYd, DoxMesIs, DoxMesYd;
    Money Divid, DivObl, NadIs, NadYd, NadMesIs, NadMesYd, Dolg;
    std::int32_t reserved = 0;
    Money Vigod, VigObl, PriIs, PriYd, PriMesIs, PriMesYd, DoxNeOpn, Imush, DivMesObl;
};

// One income line of a person: an income code with its deduction code and month sums.
//
// | offset | size | field                          |
// |--------|------|--------------------------------|
// | 0      | 5    | Kod (income code)              |
// | 5      | 5    | KodSkid (deduction code)       |
// | 12     | 96   | Summa, months 1..12            |
// | 108    | 96   | SumSkid, months 1..12          |
// | 204    | 1    | YesDox (income row)            |
// | 205    | 2    | Group                          |
// | 207    | 1    | NoOblag (exempt)               |
// | 208    | 1    | Opn (taxable)                  |
struct TRecDoxKod {
    ShortString<4> Kod;
    ShortString<4> KodSkid;
    TArr12 Summa;
    TArr12 SumSkid;
    bool YesDox = false;
    ShortString<1> Group;
    bool NoOblag = false;
    bool Opn = true;
};

// One item of the per-code totals of accruals and withholdings; 49 of its bytes are used.
struct TSumNYItem {
    ShortString<8> Kod;     // 0
    ShortString<30> Name;   // 9
    Money Summa;            // 40
    std::uint8_t Kind = 0;  // 48: 0 accruals, 1 withholding
    char reserved[163] = {};
};

// One line of a form collected by the library.
struct TStroka2Line {
    ShortString<30> Name;    // 0
    ShortString<11> Code;    // 31
    char filler1 = 0;        // 43
    TArr12 Sums;             // 44
    Money Extra;             // 140
    std::uint8_t Flag1 = 0;  // 148
    ShortString<255> Text;   // 149
    std::uint8_t Flag2 = 0;  // 405
    std::uint8_t Flag3 = 0;  // 406
    char filler2 = 0;        // 407
};

// The SZV-4 figures of one person.
struct TRecSZV4 {
    Money PfrIns;               // 0
    Money PfrFund;              // 8
    std::int32_t BlistMes = 0;  // 16
    std::int32_t BlistDay = 0;  // 20
    std::int32_t BezzpMes = 0;  // 24
    std::int32_t BezzpDay = 0;  // 28
};

// One experience period. Dates are days since 30 December 1899 (DelphiDays).
struct TStajPeriod {
    ShortString<8> Unic;        // 0
    std::int32_t zero = 0;      // 12
    double Begin = 0;           // 16
    double End = 0;             // 24
    ShortString<3> Terr;        // 32
    ShortString<6> Ysl;         // 36
    ShortString<7> StKod;       // 43
    std::int32_t StParam1 = 0;  // 52
    std::int32_t StParam2 = 0;  // 56
    ShortString<9> StParam3;    // 60
    ShortString<8> VsKod;       // 70
    std::int32_t VsParam1 = 0;  // 80
    std::int32_t VsParam2 = 0;  // 84
    Money VsParam3;             // 88
    ShortString<20> PosKod;     // 96
    Money RKoef;                // 120
};

#pragma pack(pop)

static_assert(sizeof(Money) == 8);
static_assert(sizeof(TArr12) == 96);
static_assert(sizeof(TRecOneMesESN) == 736);
static_assert(sizeof(TRecOneMesNDFL) == 220 && offsetof(TRecOneMesNDFL, Vigod) == 148 &&
              offsetof(TRecOneMesNDFL, DivMesObl) == 212);
static_assert(sizeof(TRecDoxKod) == 212 && offsetof(TRecDoxKod, Summa) == 12 &&
              offsetof(TRecDoxKod, Opn) == 208);
static_assert(sizeof(TSumNYItem) == 212 && offsetof(TSumNYItem, Summa) == 40);
static_assert(sizeof(TStroka2Line) == 408 && offsetof(TStroka2Line, Sums) == 44 &&
              offsetof(TStroka2Line, Flag3) == 406);
static_assert(sizeof(TRecSZV4) == 32);
static_assert(sizeof(TStajPeriod) == 128 && offsetof(TStajPeriod, Terr) == 32 &&
              offsetof(TStajPeriod, StParam1) == 52 && offsetof(TStajPeriod, VsKod) == 70 &&
              offsetof(TStajPeriod, PosKod) == 96 && offsetof(TStajPeriod, RKoef) == 120);

// Dates of the exchanged records: days since 30 December 1899; 0 is "no date".
inline double DelphiDays(const QDate& date) {
    return date.isValid() ? static_cast<double>(QDate(1899, 12, 30).daysTo(date)) : 0.0;
}
inline QDate DateOfDelphiDays(double days) {
    return days == 0 ? QDate() : QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
}

}  // namespace melta
