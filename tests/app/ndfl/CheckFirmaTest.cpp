// The requisites check of the organisation over the sample folder's FIRMA.DBF.
#include "NdflWindow.h"

#include "app/CheckFirma.h"

using namespace melta;

namespace {

// Checks CheckFirma against the first record of the sample organisation table. The untouched
// record must pass, then single fields get a faulty value and are put back, and at the end the
// three person-name fields are emptied together. The steps work on one stored record, so a field
// must be restored before the next case.
class CheckFirmaTest : public test::NdflWindow {
protected:
    xbase::Table& firma() {
        xbase::Table& t = spis->ApTFirma.table();
        t.first();
        return t;
    }
    void set(const char* field, const QString& value) {
        xbase::Table& t = firma();
        t.edit();
        t.setString(QString::fromLatin1(field), value);
        t.post();
    }
};

}  // namespace

TEST_F(CheckFirmaTest, TheSampleIsCleanAndEachFaultIsFound) {
    // CheckFirma returns true when it finds a fault; false here gives the later cases their
    // meaning.
    EXPECT_FALSE(CheckFirma(firma()));
    struct Case {
        const char* field;
        QString value;
    } cases[] = {
        {"INN", "7701000018"}, {"KOD_PRICH", "77010100"},
        {"KOD_GNI", "770"},    {"OKATO", "4528655200"},
        {"NAME", ""},          {"REG_PF", "000-000-000000"},
    };
    for (const Case& c : cases) {
        const QString kept = firma().asString(QString::fromLatin1(c.field));
        set(c.field, c.value);
        EXPECT_TRUE(CheckFirma(firma())) << c.field;
        set(c.field, kept);
    }
    set("SURNAME", "");
    set("NAME2", "");
    set("PATRON", "");
    EXPECT_TRUE(CheckFirma(firma()));
}
