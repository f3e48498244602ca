// Ml_Zor04 started as melta_44 starts it, in a program folder of its own built from the
// sample, without a user (MELTA_ML_ZOR04_UNATTENDED): the conditions are accepted as stored,
// the report goes to a stand-in viewer or to the own preview, whose pages are kept.
#include "demo/DemoFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/report/FrpFile.h"
#include "platform/report/PageRenderer.h"
#include "platform/text/Money.h"
#include "platform/xbase/Table.h"
#include "statements/NumTools.h"
#include "support/Application.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

namespace melta {
namespace {

// A hard link avoids copying the binary; where linking fails, as across file systems, a copy is
// made. Neither replaces an existing target. A linked file shares its content with the source, so
// tests must not write into it.
bool placeFile(const QString& from, const QString& to) {
    return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 ||
           QFile::copy(from, to);
}

// "1 234,50" back to an amount.
Money amountOf(QString text) {
    // Plain spaces are the thousands separator here; after the replacement "1 234,50" is parsed as
    // 1234.50.
    text.remove(QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char('.'));
    const std::optional<Money> m = Money::parse(text);
    EXPECT_TRUE(m.has_value()) << text.toStdString();
    // A text that cannot be parsed is recorded as a failure and counts as zero, so the caller's
    // remaining checks still run.
    return m.value_or(Money());
}

// The sample folder is built once for the suite and copied for each test, which may then change
// settings and cards without touching the others. A test sets up the folder, calls run() and loads
// the report left there. The program shares no memory with the test: everything passes through
// files, arguments and standard error.
class StatementRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        test::application();
        sample_ = new QTemporaryDir;
        demo::buildDemoFolder(sample_->path());
    }
    // Deleting the object removes the sample folder from disk.
    static void TearDownTestSuite() {
        delete sample_;
        sample_ = nullptr;
    }
    void SetUp() override {
        // The "/." copies the folder's contents, hidden files included, into the existing
        // directory instead of nesting the sample inside it.
        ASSERT_EQ(QProcess::execute(
                      QStringLiteral("cp"),
                      {QStringLiteral("-a"), sample_->path() + QStringLiteral("/."), dir.path()}),
                  0);
        ASSERT_TRUE(placeFile(QStringLiteral(ZOR_PATH), file("Ml_Zor04")));
        ASSERT_TRUE(placeFile(QStringLiteral(DLL_PATH), file("libMl04_Dll.so")));
        setMain("iFilSpis", "3");  // all cards
    }
    QString file(const QString& name) const { return dir.filePath(name); }
    // The settings object lives just for this call, so it is gone before the program starts. A
    // failed ASSERT leaves this helper but not the calling test.
    void setMain(const char* key, const QString& value) {
        ini::IniFile ini(file("MELTA.INI"));
        ASSERT_TRUE(ini.writeString(QStringLiteral("Main"), QString::fromLatin1(key), value));
    }
    // A viewer that notes its arguments and keeps the report it was given.
    void standInViewer(bool executable = true) {
        // Opening for writing replaces the content but keeps an existing file's permissions. To
        // get a viewer that cannot be executed, remove an executable one first.
        QFile f(file("Viewrep"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The relative names land in the test's folder because run() makes it the working
        // directory. Both files are overwritten by each start, so they describe the latest one.
        f.write("#!/bin/sh\necho \"$@\" > viewer-args.txt\ncp \"$1\" seen.frp\n");
        f.close();
        if (executable) {
            f.setPermissions(f.permissions() | QFile::ExeOwner);
        }
    }
    // Goes through the whole table and writes 0 to cards not listed, so marks from the sample or
    // an earlier call do not survive.
    void markCards(const QList<int>& records) {
        xbase::Table spis;
        spis.open(file("work/YEAR2004/SPIS.DBF"));
        for (spis.first(); !spis.eof(); spis.skip()) {
            spis.edit();
            spis.setInteger(u"INSERT", records.contains(int(spis.recNo())) ? 1 : 0);
            spis.post();
        }
        spis.close();
        // With 0 the marked cards are taken; the tests also use 1 for the current card and 3 for
        // all.
        setMain("iFilSpis", "0");
    }
    // Runs the program; its standard error lines.
    QStringList run(const QStringList& arguments, int* exitCode = nullptr) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Added to the inherited environment, so the program still finds its usual paths; the
        // value is the folder it works in.
        env.insert(QStringLiteral("MELTA_ML_ZOR04_UNATTENDED"), dir.path());
        // Qt's offscreen platform lets dialogs and previews exist without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        p.start(file("Ml_Zor04"), arguments);
        // After two minutes the process is killed and waited for. A killed process counts as
        // crashed, so its exit code is given as -1 and cannot pass for success.
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
        }
        if (exitCode) {
            *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        }
        QStringList lines;
        // Other output on standard error, such as Qt's own warnings, is dropped. An empty result
        // therefore means no message, dialog or preview was noted.
        for (const QString& line : QString::fromUtf8(p.readAllStandardError()).split('\n')) {
            if (line.startsWith(QLatin1String("message: ")) ||
                line.startsWith(QLatin1String("dialog: ")) ||
                line.startsWith(QLatin1String("preview: "))) {
                lines << line;
            }
        }
        return lines;
    }
    // A load that fails is recorded, and the report object is returned all the same because the
    // method needs a value.
    report::PreparedReport load(const QString& name) {
        report::PreparedReport r;
        QString error;
        EXPECT_TRUE(report::FrpFile::load(file(name), &r, &error)) << error.toStdString();
        return r;
    }
    // A report repeats an object's name once per printed row, so the result is one column of the
    // table, in the order findAll gives.
    static QStringList textsOf(const report::PreparedReport& r, const QString& name) {
        QStringList t;
        for (const report::ObjectRef& ref : r.findAll(name)) {
            t << r.object(ref)->text;
        }
        return t;
    }
    static bool holds(const report::PreparedReport& r, const QString& text) {
        for (const report::PreparedPage& page : r.pages) {
            for (const report::ReportObject& o : page.objects) {
                // The whole text of an object must match; a longer text containing it does not
                // count.
                if (o.text == text) {
                    return true;
                }
            }
        }
        return false;
    }

    // Shared by the suite, while `dir` is new for each test, as GoogleTest builds a fixture object
    // per test.
    static QTemporaryDir* sample_;
    QTemporaryDir dir;
};
QTemporaryDir* StatementRun::sample_ = nullptr;

TEST_F(StatementRun, EachKeyPreparesItsReportForTheViewerOrTheOwnPreview) {
    standInViewer();
    struct Case {
        const char* key;
        const char* text;
        bool viewer;
    };
    const Case cases[] = {
        {"RPV", "РАСЧЕТНО-ПЛАТЕЖНАЯ ВЕДОМОСТЬ", true}, {"RV", "РАСЧЕТНАЯ ВЕДОМОСТЬ", true},
        {"PV", "ПЛАТЕЖНАЯ ВЕДОМОСТЬ", true},           {"SR_ZPL", "Справка", true},
        {"K_ORD", "РАСХОДНЫЙ КАССОВЫЙ ОРДЕР", true},   {"KVITOK", "С начала года:", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Files of the previous key would otherwise satisfy the existence checks below.
        QFile::remove(file("seen.frp"));
        QFile::remove(file("preview.frp"));
        int code = -1;
        const QStringList lines = run({QString::fromLatin1(c.key), QStringLiteral("3")}, &code);
        EXPECT_EQ(code, 0) << lines.join('\n').toStdString();
        // Stops before first() is called on an empty list.
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.first().startsWith(QLatin1String("dialog: ")));
        // Together the two checks demand exactly one destination: the viewer's copy or the
        // preview, never both.
        EXPECT_EQ(QFile::exists(file("seen.frp")), c.viewer);
        EXPECT_EQ(QFile::exists(file("preview.frp")), !c.viewer);
        const report::PreparedReport r = load(c.viewer ? "seen.frp" : "preview.frp");
        EXPECT_TRUE(holds(r, QString::fromUtf8(c.text)));
        for (const QString& line : lines) {
            EXPECT_FALSE(line.startsWith(QLatin1String("message: "))) << line.toStdString();
        }
    }
    // KVITOK does not start the viewer, so the arguments are those of K_ORD. The viewer gets one
    // argument, a name relative to the program folder.
    QFile args(file("viewer-args.txt"));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(args.readAll().trimmed(), "ved.frp");
}

TEST_F(StatementRun, TheStatementRowsAddUpAndTheLastRowStaysWithTheSummary) {
    standInViewer();
    run({QStringLiteral("RPV"), QStringLiteral("1")});
    const report::PreparedReport r = load("seen.frp");
    const QStringList nach = textsOf(r, "Nach2");  // under "Всего"
    const QStringList ndfl = textsOf(r, "NDFL");
    const QStringList yder = textsOf(r, "Yder");
    const QStringList inHand = textsOf(r, "InHand");
    // The loop below indexes thirty rows, so a short column must end the test here.
    ASSERT_EQ(inHand.size(), 30);
    ASSERT_EQ(nach.size(), 30);
    Money total;
    int paid = 0;
    for (int i = 0; i < 30; ++i) {
        // Pay in hand is accrued less tax less withheld, but not below zero: 1000.00 - 130.00 -
        // 900.00 is -30.00 and must be printed as zero.
        const Money rest = amountOf(nach[i]) - amountOf(ndfl[i]) - amountOf(yder[i]);
        EXPECT_EQ(amountOf(inHand[i]), rest > Money() ? rest : Money()) << i;
        total += amountOf(inHand[i]);
        paid += amountOf(inHand[i]) > Money() ? 1 : 0;
    }
    // Without this, a report full of zeros would satisfy both the row rule and the total.
    EXPECT_GT(paid, 20);
    ASSERT_EQ(textsOf(r, "SumInHand").size(), 1);
    EXPECT_EQ(amountOf(textsOf(r, "SumInHand").first()), total);
    const report::ObjectRef last = r.findAll(QStringLiteral("LineNo")).last();
    EXPECT_EQ(r.object(last)->text, "30");
    // The summary must not stand alone on a new page; row 30 has to be on the same page.
    EXPECT_EQ(last.page, r.find(QStringLiteral("SumInHand")).page);

    // The first page drawn as the unified form: a landscape page with ink on it.
    const QImage page = report::PageRenderer::toImage(r.pages.first(), 96);
    EXPECT_GT(page.width(), page.height());
    // The pixels are counted in the reloaded PNG, so saving is covered as well as drawing.
    ASSERT_TRUE(page.save(file("rpv.png")));
    const QImage png(file("rpv.png"));
    int ink = 0;
    // Every second row and column is sampled, a quarter of the pixels; darker than mid-grey counts
    // as ink.
    for (int y = 0; y < png.height(); y += 2) {
        for (int x = 0; x < png.width(); x += 2) {
            ink += qGray(png.pixel(x, y)) < 128 ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 2000);  // the grid of the columns and their texts
}

TEST_F(StatementRun, PaymentStatementByAKindOfWithholding) {
    standInViewer();
    run({QStringLiteral("RPV"), QStringLiteral("1")});
    // Loaded before the next run, which overwrites seen.frp.
    const report::PreparedReport settlement = load("seen.frp");
    const QStringList withheld = textsOf(settlement, "Yder");  // the sample's one kind
    run({QStringLiteral("PV"), QStringLiteral("1")});
    const report::PreparedReport pay = load("seen.frp");
    // Without a filter by kind the title object is still there once, with empty text.
    EXPECT_EQ(textsOf(pay, "NameOnVid"), QStringList{QString()});
    EXPECT_EQ(textsOf(pay, "InHand"), textsOf(settlement, "InHand"));
    EXPECT_EQ(textsOf(pay, "InHand").size(), 30);

    ini::IniFile ini(file("MELTA.INI"));
    // Turns on the filter by kind of withholding; the next line chooses kind 1.
    ASSERT_TRUE(ini.writeInteger(QStringLiteral("Vedom"), QStringLiteral("iFilVidNY"), 1));
    ASSERT_TRUE(ini.writeString(QStringLiteral("Vedom"), QStringLiteral("sVidNY"), "1"));
    const QStringList lines = run({QStringLiteral("PV"), QStringLiteral("1")});
    const report::PreparedReport byKind = load("seen.frp");
    // Filtered by kind, the statement pays out what the settlement withheld. The columns can be
    // equal because the sample has a single kind.
    EXPECT_EQ(textsOf(byKind, "InHand"), withheld) << lines.join('\n').toStdString();
    // The test does not set this name itself; it reads the stored one after the run to build the
    // expected title.
    const QString name = ini::IniFile(file("MELTA.INI"))
                             .readString(QStringLiteral("Vedom"), QStringLiteral("sNameNY"), {});
    EXPECT_FALSE(name.isEmpty());
    EXPECT_EQ(textsOf(byKind, "NameOnVid"), QStringList{QStringLiteral("по виду ") + name});
}

TEST_F(StatementRun, CashOrdersAreNumberedAndCarryThePayInWords) {
    standInViewer();
    // Three marked cards give three orders, numbered from the stored start: 15, 16, 17.
    markCards({2, 3, 4});
    setMain("iNomerSprStart", "15");
    run({QStringLiteral("K_ORD"), QStringLiteral("2")});
    const report::PreparedReport r = load("seen.frp");
    EXPECT_EQ(textsOf(r, "NomDok"), (QStringList{"15", "16", "17"}));
    const QStringList sums = textsOf(r, "InHand");
    const QStringList words = textsOf(r, "SumPropis");
    ASSERT_EQ(sums.size(), 3);
    ASSERT_EQ(words.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // On an order the sum is printed without thousands separators, unlike the statement's
        // amounts that amountOf has to clean.
        EXPECT_FALSE(sums[i].contains(QLatin1Char(' '))) << sums[i].toStdString();
        EXPECT_EQ(words[i], SumToPropis(amountOf(sums[i])));
    }
    // The next run starts from the stored number again.
    run({QStringLiteral("K_ORD"), QStringLiteral("2")});
    // A number counted on by the first run would show 18 here.
    EXPECT_EQ(textsOf(load("seen.frp"), "NomDok").first(), "15");
}

TEST_F(StatementRun, CertificateListsTheMonthsOfTheRange) {
    standInViewer();
    markCards({5});
    // Months 3 to 5 include both ends, so three month rows are expected.
    setMain("iStartMes", "3");
    setMain("iLastMes", "5");
    run({QStringLiteral("SR_ZPL"), QStringLiteral("5")});
    const report::PreparedReport r = load("seen.frp");
    EXPECT_EQ(textsOf(r, "MonthName"), (QStringList{"март", "апрель", "май"}));
    Money sum;
    for (const QString& t : textsOf(r, "DoxOneMes")) {
        // Five characters are cut: the space, the three letters and the point.
        sum += amountOf(t.chopped(5));  // " руб."
    }
    const QString itogo = textsOf(r, "Itogo").value(0);
    EXPECT_TRUE(itogo.startsWith(QStringLiteral("Итого: ")));
    // Taking everything from the second word on keeps spaces inside the number: "Итого: 1 234,50
    // руб." becomes "1 234,50 руб.", and the part before " руб" is the amount.
    EXPECT_EQ(
        amountOf(itogo.section(QLatin1Char(' '), 1, -1).section(QStringLiteral(" руб"), 0, 0)),
        sum);
    // Rules out a certificate whose months and total agree just because all are zero.
    EXPECT_GT(sum, Money());
    const QString ogrn = ini::IniFile(file("MELTA.INI"))
                             .readString(QStringLiteral("Firma"), QStringLiteral("sKodOGRN"), {});
    // With an empty number the check below would pass on the label alone.
    ASSERT_FALSE(ogrn.isEmpty());
    EXPECT_TRUE(textsOf(r, "Requisites").value(0).contains(QStringLiteral("ОГРН ") + ogrn));

    // Without the registration number its place stays empty.
    ini::IniFile(file("MELTA.INI"))
        .writeString(QStringLiteral("Firma"), QStringLiteral("sKodOGRN"), QString());
    run({QStringLiteral("SR_ZPL"), QStringLiteral("5")});
    EXPECT_TRUE(textsOf(load("seen.frp"), "Requisites")
                    .value(0)
                    .contains(QStringLiteral("ОГРН      ОКАТО")));
}

TEST_F(StatementRun, PayslipsGoToTheOwnPreviewNeverSplit) {
    setMain("iLastMes", "3");
    const QStringList lines = run({QStringLiteral("KVITOK"), QStringLiteral("1")});
    // The page count the program announces must match the preview it saved.
    EXPECT_TRUE(lines.contains(QStringLiteral("preview: ") +
                               QString::number(load("preview.frp").pageCount())));
    const report::PreparedReport r = load("preview.frp");
    // PersonL stands for a payslip's head and VedomostL for its foot. Equal page lists, compared
    // position by position, mean no slip runs over a page break.
    QList<int> heads, feet;
    for (const report::ObjectRef& ref : r.findAll(QStringLiteral("PersonL"))) {
        heads << ref.page;
    }
    for (const report::ObjectRef& ref : r.findAll(QStringLiteral("VedomostL"))) {
        feet << ref.page;
    }
    EXPECT_EQ(heads.size(), 30);
    EXPECT_EQ(heads, feet);
    // The month comes from iLastMes, set to 3 above.
    EXPECT_TRUE(holds(r, QStringLiteral("март 2004")));
}

TEST_F(StatementRun, TheViewerSettingAndAViewerThatCannotStart) {
    // Switched off: the own preview, no file for the viewer.
    standInViewer();
    setMain("bFRView", "0");
    QStringList lines = run({QStringLiteral("RV"), QStringLiteral("1")});
    EXPECT_TRUE(QFile::exists(file("preview.frp")));
    // This case has to come first: a run that uses the viewer may leave ved.frp in the folder.
    EXPECT_FALSE(QFile::exists(file("ved.frp")));
    EXPECT_FALSE(QFile::exists(file("seen.frp")));

    // A viewer that cannot be started: the question, and "Да" shows the own preview.
    setMain("bFRView", "1");
    QFile::remove(file("preview.frp"));
    // Removed because rewriting the script would keep its execute permission, and the viewer would
    // start after all.
    QFile::remove(file("Viewrep"));
    standInViewer(false);
    // The unattended run answers the question itself, so the preview must appear without further
    // input.
    lines = run({QStringLiteral("RV"), QStringLiteral("1")});
    EXPECT_TRUE(
        lines.contains(QStringLiteral("message: Сбой при вызове модуля Viewrep.exe. "
                                      "Вызвать процедуру просмотра отчета?")))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(QFile::exists(file("preview.frp")));

    // No viewer at all: the own preview without a word.
    QFile::remove(file("preview.frp"));
    // An absent viewer differs from one that fails to start: no question is expected.
    QFile::remove(file("Viewrep"));
    lines = run({QStringLiteral("RV"), QStringLiteral("1")});
    EXPECT_TRUE(QFile::exists(file("preview.frp")));
    for (const QString& line : lines) {
        EXPECT_FALSE(line.startsWith(QLatin1String("message: "))) << line.toStdString();
    }
}

TEST_F(StatementRun, KeysWithoutAReportAndAMissingCard) {
    int code = -1;
    // No key at all ends quietly with exit code 0.
    EXPECT_TRUE(run({}, &code).isEmpty());
    EXPECT_EQ(code, 0);
    // Keys are case-sensitive: "rpv" is not "RPV" and is passed over without a message.
    EXPECT_TRUE(run({QStringLiteral("rpv"), QStringLiteral("3")}, &code).isEmpty());
    EXPECT_EQ(code, 0);
    // The sample has 30 cards, so record 31 is the first one missing. The single line shows that
    // the conditions dialog is not reached.
    const QStringList missing = run({QStringLiteral("RPV"), QStringLiteral("31")}, &code);
    ASSERT_EQ(missing.size(), 1);
    EXPECT_TRUE(missing[0].contains(QStringLiteral("нет карточки с номером записи 31")));
    EXPECT_EQ(code, 0);
    // Text that is not a number selects record 1; the current card is the person filter.
    standInViewer();
    setMain("iFilSpis", "1");
    run({QStringLiteral("RPV"), QStringLiteral("abc")}, &code);
    EXPECT_EQ(code, 0);
    xbase::Table spis;
    // Opened read-only after the run, to fetch the surname expected from record 1.
    spis.open(file("work/YEAR2004/SPIS.DBF"), xbase::OpenMode::ReadOnly);
    spis.goTo(1);
    const QStringList rows = textsOf(load("seen.frp"), "FamIO");
    ASSERT_EQ(rows.size(), 1);
    // The space after the surname keeps a longer surname with the same beginning from matching.
    EXPECT_TRUE(rows[0].startsWith(spis.asString(u"SURNAME").trimmed() + QLatin1Char(' ')));
    spis.close();

    const QStringList exper = run({QStringLiteral("EXPER"), QStringLiteral("1")}, &code);
    // EXPER gives messages alone; a dialog or preview line would make the lists differ.
    EXPECT_EQ(exper, (QStringList{"message: 1", "message: 12"}));
}

}  // namespace
}  // namespace melta
