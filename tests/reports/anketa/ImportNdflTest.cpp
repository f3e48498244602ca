// The income-statement file as melta_44 writes it, read back into the reception table.
#include "AnkFolder.h"

#include "app/ndfl/GniFormat.h"
#include "platform/text/CodePage.h"
#include "reports/pfr/Txt2Dbf.h"

#include <QFile>

using namespace melta;

namespace {

// Apart from the name and the resident flag, both persons share these values. The checks after the
// import compare the table with the same card object, so a changed value here needs no second
// change there, except for the insurance number and the country, which are compared with literals.
GniCard card(const char* surname, const char* name, const char* patron, bool rezident) {
    GniCard c;
    c.inn = QStringLiteral("770123456789");
    c.nomPf = QStringLiteral("112-233-445 95");
    c.surname = QString::fromUtf8(surname);
    c.name = QString::fromUtf8(name);
    c.patron = QString::fromUtf8(patron);
    c.kodDoc = QStringLiteral("21");
    c.pasp = QStringLiteral("45 03 123456");
    c.grajd = QStringLiteral("643");
    c.kodRegion = QStringLiteral("50");
    c.district = QStringLiteral("МЫТИЩИНСКИЙ Р-Н");
    c.town = QStringLiteral("МЫТИЩИ Г");
    c.street = QStringLiteral("ЛЕСНАЯ УЛ");
    c.house = QStringLiteral("5");
    c.kor = QStringLiteral("1");
    c.flat = QStringLiteral("12");
    c.datBorn = QDate(1970, 3, 5);
    c.kodState = 643;
    c.facePi = 141000;
    c.rezident = rezident;
    return c;
}

}  // namespace

// This is a round trip: the writer's functions build the text, the importer reads it from disk,
// and the table it fills is compared with the cards. A change of the file's layout on one side
// alone breaks it.
TEST_F(AnkFolder, IncomeStatementFileOfTheMainProgramGivesItsPersons) {
    const GniFirma firma{
        QStringLiteral("7701000019"),  QStringLiteral("770101001"), QStringLiteral("7701"),
        QStringLiteral("ООО Ромашка"), QStringLiteral("45286"),     QStringLiteral("123-45-67"),
        QStringLiteral("ПЕТРОВА"),     QStringLiteral("МАРИЯ"),     QStringLiteral("СЕРГЕЕВНА")};
    // The second card has an empty patronymic and is not a resident, so an empty part of the name
    // and both values of the flag pass through the file. The Ё in the first card tests a letter
    // that lies outside the main run of the alphabet in code page 866.
    const GniCard cards[] = {card("ИВАНОВ", "ПЁТР", "СЕРГЕЕВИЧ", true),
                             card("СМИТ", "ДЖОН", "", false)};
    QString text = ShapkaGNI(firma, 2, QDateTime(QDate(2005, 3, 1), QTime(10, 0)), 409) +
                   QStringLiteral("\r\n");
    // The post-increment below numbers the persons 1 and 2 in the file.
    int number = 1;
    for (const GniCard& c : cards) {
        text +=
            OneMenGNI(firma, c, GniFigures{}, QStringLiteral("2004"), number++, QDate(2005, 3, 1)) +
            QStringLiteral("\r\n");
    }
    // This line closes the file after the last person. Like the head and the persons it needs its
    // line end added here.
    text += QStringLiteral("===\r\n");
    const QString path = this->path(QStringLiteral("S0000101.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The importer expects code page 866, so the text is converted before it is written. Closing
    // the file then flushes it, and only after that may the importer open it by its path.
    file.write(text::toOem(text));
    file.close();

    QStringList shown;
    // The result is the number of persons added. The first callback collects the messages shown,
    // which must be exactly one, with the same count in it.
    EXPECT_EQ(ReadNdfl02File(path, {[&](const QString& t) { shown << t; }, {}}), 2);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Добавлено 2 строк")});
    xbase::Table z;
    z.open(this->path(QStringLiteral("POST_BOX\\ZSPI0401.DBF")), xbase::OpenMode::ReadOnly);
    z.first();
    // Rows are expected in the order of the persons in the file. The end of the table is tested
    // before each row, so a missing person stops the test instead of comparing against nothing.
    for (const GniCard& c : cards) {
        ASSERT_FALSE(z.eof());
        SCOPED_TRACE(c.surname.toStdString());
        EXPECT_EQ(z.asString(u"INN"), c.inn);
        EXPECT_EQ(z.asBool(u"REZIDENT"), c.rezident);
        EXPECT_EQ(z.asString(u"SURNAME"), c.surname);
        EXPECT_EQ(z.asString(u"NAME"), c.name);
        EXPECT_EQ(z.asString(u"PATRON"), c.patron);
        EXPECT_EQ(z.asString(u"KOD_DOC"), c.kodDoc);
        EXPECT_EQ(z.asString(u"PASP"), c.pasp);
        EXPECT_EQ(z.asDate(u"DAT_BORN"), c.datBorn);
        // the file writes the number in its own form, which the reception keeps
        EXPECT_EQ(z.asString(u"NOM_PF"), QStringLiteral("112-233-445-95"));
        EXPECT_EQ(z.asInteger(u"KOD_STATE"), 643);
        EXPECT_EQ(z.asInteger(u"FACE_PI"), c.facePi);
        EXPECT_EQ(z.asString(u"KOD_REGION"), c.kodRegion);
        EXPECT_EQ(z.asString(u"TOWN"), c.town);
        EXPECT_EQ(z.asString(u"STREET"), c.street);
        EXPECT_EQ(z.asString(u"HOUSE"), c.house);
        EXPECT_EQ(z.asString(u"FLAT"), c.flat);
        EXPECT_FALSE(z.asBool(u"L_MAIN"));
        z.skip();
    }
    // Being at the end after two steps proves that no extra row came from the head or the closing
    // line.
    EXPECT_TRUE(z.eof());
    z.close();
    QFile dbf(this->path(QStringLiteral("POST_BOX\\ZSPI0401.DBF")));
    ASSERT_TRUE(dbf.open(QIODevice::ReadOnly));
    // The fields above went through the table's own decoding, which could hide a matching mistake
    // in writing and reading. The raw bytes show that the names really lie on disk in code page
    // 866.
    const QByteArray bytes = dbf.readAll();
    EXPECT_TRUE(bytes.contains(text::toOem(QStringLiteral("ПЁТР"))));
    EXPECT_TRUE(bytes.contains(QByteArray("\x88\x82\x80\x8D\x8E\x82")));  // ИВАНОВ in 866
}
