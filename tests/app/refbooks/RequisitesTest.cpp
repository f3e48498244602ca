// "Собственная организация" over the sample folder: the defaults of the [Firma] keys and
// their write order, the PFR registration number through its mask, an INN typed last.
#include "app/checks/ChecksFixture.h"

#include "app/TOrgForm.h"

#include <QLineEdit>

using namespace melta;

namespace {

// Opens the organisation form from the main menu, lets a test act on it, and checks what reaches
// the first row of ApTFirma and the section [Firma] of MELTA.INI. A test puts its actions into
// onForm before it triggers the item; the runner installed by SetUp passes the form to them.
// onForm outlives a single test, so TearDown empties it. The fixture's helpers prepare both stores
// and read them back, the INI file as raw lines because the order of its keys matters.
std::function<void(TOrgForm&)> onForm;

class Requisites : public test::ChecksFixture {
protected:
    void SetUp() override {
        ChecksFixture::SetUp();
        openWindow();
        SetOrgFormRunner([](TOrgForm& f) {
            if (onForm)
                onForm(f);
        });
    }
    // onForm may hold references to locals of the test that has just ended, so it and the runner
    // are dropped before the base fixture is taken down.
    void TearDown() override {
        onForm = {};
        SetOrgFormRunner(nullptr);
        ChecksFixture::TearDown();
    }
    // Goes to the first row on every call, so callers need not care where the form left the
    // cursor.
    xbase::Table& firma() {
        xbase::Table& t = spis->ApTFirma.table();
        t.first();
        return t;
    }
    void setFirma(const char* field, const QString& value) {
        xbase::Table& t = firma();
        t.edit();
        t.setString(QString::fromLatin1(field), value);
        t.post();
    }
    // MELTA.INI without its section [Firma].
    void dropFirmaSection() {
        QFile f(path("MELTA.INI"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Latin-1 maps each byte to one character and back, so the lines that are kept return to
        // the file unchanged whatever their code page.
        const QStringList lines = QString::fromLatin1(f.readAll()).split("\r\n");
        f.close();
        QStringList kept;
        bool inFirma = false;
        for (const QString& l : lines) {
            if (l.startsWith('['))
                inFirma = l.compare("[Firma]", Qt::CaseInsensitive) == 0;
            // The header [Firma] has already set inFirma, so it is dropped with its keys; the next
            // header clears the flag and is kept.
            if (!inFirma)
                kept << l;
        }
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(kept.join("\r\n").toLatin1());
    }
    // Gives the key names in file order, each the text before the first '='. An unreadable file
    // gives an empty list, which fails the comparison in the test.
    QStringList firmaKeys() {
        QFile f(path("MELTA.INI"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList keys;
        bool inFirma = false;
        for (const QString& l : QString::fromLatin1(f.readAll()).split("\r\n")) {
            if (l.startsWith('['))
                inFirma = l.compare("[Firma]", Qt::CaseInsensitive) == 0;
            else if (inFirma && l.contains('='))
                keys << l.section('=', 0, 0);
        }
        return keys;
    }
    // setText clears the modified flag of a QLineEdit; setting it again makes the text count as
    // typed by the user.
    static void type(QLineEdit* e, const QString& text) {
        e->setText(text);
        e->setModified(true);
    }
};

}  // namespace

TEST_F(Requisites, DefaultsOfAFirstOpeningAreWrittenInTheirOrder) {
    dropFirmaSection();
    setFirma("FIO_DIR", QStringLiteral("СИДОРОВ ПЕТР ИВАНОВИЧ"));
    QStringList shown;
    onForm = [&](TOrgForm& f) {
        for (QLineEdit* e : {f.EditOGRN, f.EditInnBuh, f.EditInnRuk, f.EditOKPO, f.EditFmRuk,
                             f.EditImRuk, f.EditOtRuk, f.EditTelRuk})
            shown << e->text();
    };
    trigger("ItemFirma");
    EXPECT_EQ(shown, (QStringList{QString(13, '0'), QString(12, '0'), QString(12, '0'),
                                  QString(10, '0'), "СИДОРОВ", "ПЕТР", "ИВАНОВИЧ", ""}));
    // The keys are compared in the order they stand in the file, which is not the order of the
    // edits above: sKodOKPO comes last.
    EXPECT_EQ(firmaKeys(), (QStringList{"sKodOGRN", "sInnBuh", "sInnRuk", "sSurnameRuk", "sNameRuk",
                                        "sPatronRuk", "sTelRuk", "sKodOKPO"}));
    EXPECT_EQ(ProgIni->readString("Firma", "sSurnameRuk", {}), QStringLiteral("СИДОРОВ"));

    // One word without blank or comma gives three empty name parts.
    dropFirmaSection();
    // The first opening wrote its defaults, so the section is dropped again before this one;
    // otherwise the stored names would be shown and not worked out from FIO_DIR.
    setFirma("FIO_DIR", QStringLiteral("СИДОРОВ"));
    // The lambda appends to this list, so without clearing it mid(4, 3) would still read the names
    // of the first opening.
    shown.clear();
    trigger("ItemFirma");
    EXPECT_EQ(shown.mid(4, 3), (QStringList{"", "", ""}));
}

TEST_F(Requisites, AnEmptyRegistrationNumberIsStoredWithItsDashesAndReported) {
    onForm = [](TOrgForm& f) {
        EXPECT_EQ(f.MEditNomPF->displayText().size(), 14);
        type(f.MEditNomPF, QString());
    };
    trigger("ItemFirma");
    // An empty edit keeps the fixed characters of its mask: 3 blanks, a dash, 3 blanks, a dash and
    // 6 blanks make the 14 characters counted above.
    EXPECT_EQ(spis->ApTFirma.table().value(u"REG_PF").text, QStringLiteral("   -   -      "));
    messages.clear();
    trigger("N1");
    EXPECT_EQ(seen, QStringList{"protocol"});
    const QStringList lines = linesOf("LastOtch.txt");
    EXPECT_TRUE(lines.contains(">>>Не указан регистрационный номер организации в ПФ"))
        << lines.join('\n').toStdString();

    // Typed through the mask, it is stored with its dashes.
    onForm = [](TOrgForm& f) { type(f.MEditNomPF, QStringLiteral("087001123456")); };
    trigger("ItemFirma");
    // The mask takes the twelve digits as 3, 3 and 6 and puts its dashes between them.
    EXPECT_EQ(firma().asString(u"REG_PF"), QStringLiteral("087-001-123456"));
}

TEST_F(Requisites, AnInnTypedAndClosedAtOnceIsSaved) {
    onForm = [](TOrgForm& f) {
        f.EditINN->setFocus();
        type(f.EditINN, QStringLiteral("7707083893"));
        // Accepted while the focus is still in the edit, so the text has to be saved without the
        // user first moving to another field.
        f.accept();
    };
    trigger("ItemFirma");
    EXPECT_EQ(firma().asString(u"INN"), QStringLiteral("7707083893"));
    // Browse shows that the row was posted and not left open for editing.
    EXPECT_EQ(firma().state(), xbase::Table::State::Browse);
}
