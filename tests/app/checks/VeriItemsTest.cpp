// The checks as the main menu starts them over the sample folder: the marks of the runs over
// all cards, the counts of their messages and the protocol they leave.
#include "ChecksFixture.h"

using namespace melta;

namespace {

// Starts the checks through the items of the main window and compares three results that must
// agree: the INSERT marks on the cards, the count in the final message and the protocol file.
// trigger() presses an item and closes the dialogs it opens, noting them in seen, while the
// message handler keeps the texts in messages and answers with reply. A test sets reply before it
// triggers, and clears messages and seen between two runs it wants to tell apart.
class VeriItems : public test::ChecksFixture {
protected:
    // The window works on the tables that the base SetUp opened, so it comes second. It also gets
    // the fixed day 15.03.2005, which keeps checks that depend on the date repeatable.
    void SetUp() override {
        ChecksFixture::SetUp();
        openWindow();
    }
    // The number of cards with INSERT 0 and with INSERT 1.
    std::pair<int, int> marks() {
        // A value other than 1 counts as thin. The walk leaves the table at its end and not on the
        // card that was current before.
        int thin = 0, bold = 0;
        for (cards().first(); !cards().eof(); cards().skip())
            (cards().asInteger(u"INSERT") == 1 ? bold : thin)++;
        return {thin, bold};
    }
    // Returns an empty text when nothing was said, so a silent run fails the comparison instead of
    // reading past an empty list.
    QString lastMessage() const { return messages.isEmpty() ? QString() : messages.last(); }
};

}  // namespace

// Thin cards are those with remarks, so their number must be the one in the message. The sum of 30
// is the number of cards in the sample.
TEST_F(VeriItems, AllCardsAreMarkedAndCounted) {
    reply = ui::Yes;
    trigger("ItemVeriSpi");
    const auto [thin, bold] = marks();
    EXPECT_EQ(thin + bold, 30);
    EXPECT_EQ(lastMessage(), QStringLiteral("Выявлены замечания в ") + QString::number(thin) +
                                 QStringLiteral(" карточках. Они указаны тонким шрифтом."));
    // This run reports by message and marks alone: neither the period dialog nor the protocol
    // viewer opens.
    EXPECT_TRUE(seen.isEmpty());

    // Refused: nothing is checked or marked.
    set({{"INSERT", "1"}});
    // The question is recorded before it is answered, so after a refusal it must be the single
    // message.
    reply = ui::No;
    messages.clear();
    trigger("ItemVeriSpi");
    EXPECT_EQ(messages, QStringList{QStringLiteral("Проверить все карточки?")});
}

// The fault is made in the tax table before the run, so at least one card must come out thin.
TEST_F(VeriItems, NdflOverAllCardsWritesTheProtocolAndCountsTheFaultyCards) {
    // A card spoilt in the sample: a tax that is not 13 % of its base.
    cards().first();
    const QString surname = cards().asString(u"SURNAME").trimmed();
    ProgIni->writeBool(QStringLiteral("Main"), QStringLiteral("bAutoNDFL"), false);
    xbase::Table& mes = spis->ApTMes.table();
    // Adds 7 roubles to the computed tax of January for the person on the first card. That is more
    // than the rounding to whole roubles could hide.
    for (mes.first(); !mes.eof(); mes.skip())
        if (mes.asString(u"SURNAME").trimmed() == surname && mes.asInteger(u"MES") == 1) {
            mes.edit();
            mes.setMoney(u"DOX_MES_IS", mes.asMoney(u"DOX_MES_IS") + Money::fromInt(7));
            mes.post();
            break;
        }
    reply = ui::Yes;
    trigger("ItemVeriSumAll");
    const auto [thin, bold] = marks();
    // Stops here if no fault was found, since the final message and the protocol checked below
    // exist for a run with faults.
    ASSERT_GT(thin, 0);
    EXPECT_EQ(lastMessage(), QStringLiteral("Выявлены ошибки по НДФЛ в ") + QString::number(thin) +
                                 QStringLiteral(" карточках. Они будут указаны тонким шрифтом. "
                                                "Показать протокол?"));
    // The final message is itself a question; reply is Yes, so the viewer opens and trigger()
    // closes it.
    EXPECT_EQ(seen, QStringList{QStringLiteral("protocol")});
    const QStringList lines = linesOf("LastOtch.txt");
    // Guards the three lines read by index below. The second line survives the reading, which
    // skips empty lines, because it holds two spaces.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QString(10, ' ') + QStringLiteral("Протокол проверки сумм НДФЛ для всех"));
    EXPECT_EQ(lines[1], QStringLiteral("  "));
    EXPECT_EQ(lines[2], QString(20, '-'));
    // A line of 20 dashes comes before the remarks of each faulty card, so their number equals the
    // number of thin cards.
    EXPECT_EQ(lines.count(QString(20, '-')), thin);
    EXPECT_TRUE(lines.contains(">>>Неверно исчислен налог на доходы."));
    Q_UNUSED(bold);
}

// Clearing KOD_PRICH gives the organisation's details a known fault, which makes their part of the
// protocol visible.
TEST_F(VeriItems, CardsAndAmountsTogetherBeginWithTheRequisites) {
    xbase::Table& firma = spis->ApTFirma.table();
    firma.first();
    firma.edit();
    firma.setString(u"KOD_PRICH", QString());
    firma.post();
    reply = ui::Yes;
    trigger("ItemVeriCommon");
    EXPECT_TRUE(messages.contains(QStringLiteral("Проверить все карточки и все суммы?")));
    const auto [thin, bold] = marks();
    Q_UNUSED(bold);
    const QStringList lines = linesOf("LastOtch.txt");
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0],
              QString(10, ' ') + QStringLiteral("Протокол проверки карточек и сумм НДФЛ"));
    // The remark and the closing line of the requisites stand where the run over amounts alone has
    // its first dashes, so this part comes before the cards.
    EXPECT_EQ(lines[2], QStringLiteral(">>>Ошибка в коде причины постановки на учет (КПП)"));
    EXPECT_EQ(lines[3], QStringLiteral("Протокол проверки реквизитов организации"));
    // The requisites part brings no dashes of its own; the lines of dashes still count the faulty
    // cards.
    EXPECT_EQ(lines.count(QString(20, '-')), thin);
    EXPECT_EQ(seen, QStringList{QStringLiteral("protocol")});
}

// Goes through the items that check one thing at a time. Each run is preceded by clearing
// messages, so first() and last() refer to that run.
TEST_F(VeriItems, OneCardRequisitesAndEsnItems) {
    cards().first();
    const QString surname = cards().asString(u"SURNAME").trimmed();
    trigger("ItemVeri1Spis");
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.first(), QStringLiteral("Будет проверена карточка ") + surname);
    // Either ending is accepted, because whether the first card has remarks depends on the sample:
    // the protocol opens if it has, a message says so if it has not.
    EXPECT_TRUE(seen == QStringList{QStringLiteral("protocol")} ||
                lastMessage() ==
                    QStringLiteral("По карточке ") + surname + QStringLiteral(" нет замечаний"));

    messages.clear();
    trigger("N1");
    EXPECT_EQ(lastMessage(), QStringLiteral("Нет замечаний к заполнению реквизитов организации"));

    // The sample computes ESN automatically: the check over all cards is refused.
    messages.clear();
    // The refusal is the single message, so no question or result follows it.
    trigger("ItemVeriESNAll");
    EXPECT_EQ(messages, QStringList{QStringLiteral("Проверка расчета ЕСН отменена. В программе "
                                                   "расчет ЕСН настроен в автоматическом "
                                                   "режиме.")});

    seen.clear();
    messages.clear();
    // The item works on the current card, so the table is put back on the one whose surname is
    // expected in the message.
    cards().first();
    trigger("ItemVeriSumESN");
    EXPECT_EQ(messages.first(), QStringLiteral("Будут проверены суммы ЕСН на карточке ") + surname);
    EXPECT_TRUE(seen.contains(QStringLiteral("period")));
}

// With automatic ESN switched off the run that was refused in the previous test goes through.
TEST_F(VeriItems, EsnOverAllCardsWhenCalculatedByHand) {
    ProgIni->writeBool(QStringLiteral("Main"), QStringLiteral("bAutoESN"), false);
    trigger("ItemVeriESNAll");
    const auto [thin, bold] = marks();
    EXPECT_EQ(thin + bold, 30);
    EXPECT_EQ(lastMessage(), QStringLiteral("В ") + QString::number(thin) +
                                 QStringLiteral(" карточках выявлены ошибки расчета ЕСН. "
                                                "Карточки отмечены тонким шрифтом."))
        << messages.join(QChar(10)).toStdString();
    // The period is asked once for all cards, and unlike the NDFL run no protocol is offered.
    EXPECT_EQ(seen, QStringList{QStringLiteral("period")}) << messages.join('\n').toStdString();
}
