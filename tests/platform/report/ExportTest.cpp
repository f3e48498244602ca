/*
 * Puts one prepared report of three pages through the export filters and the printer, then reads
 * the results back with other tools: Qt's text, image and SVG classes, a small RTF scanner,
 * poppler and LibreOffice. The fixture prepares the report anew for each test, so a test may
 * change it. run() exports into the test's temporary folder and returns the path, which read() or
 * an outside tool then opens. Tests that depend on an outside program skip themselves when it is
 * not installed.
 */
#include "FormFixture.h"

#include "platform/report/ReportPrinter.h"
#include "platform/report/export/CsvExport.h"
#include "platform/report/export/ExportRegistry.h"
#include "platform/report/export/HtmlExport.h"
#include "platform/report/export/PictureExport.h"
#include "platform/report/export/RtfExport.h"
#include "platform/report/export/TextExport.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

using namespace melta::report;

namespace {

class Export : public ::testing::Test {
protected:
    // The order matters: the template is loaded, the data attached to it, and only then are the
    // pages prepared. The report and its data end with this method; the tests work on the prepared
    // pages alone. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        Variables vars;
        Report report(&vars);
        fixture::FormData data;
        QString error;
        ASSERT_TRUE(report.tmpl().loadXml(fixture::formXml(), &error));
        data.attach(report);
        ASSERT_TRUE(report.prepare(&error)) << error.toStdString();
        prepared = report.prepared();
        registry = ExportRegistry::standard();
    }

    QString run(const QString& description, const QString& name) {
        ExportFilter* filter = registry->findByDescription(description);
        // EXPECT does not leave the method, and ASSERT cannot be used in one that returns a value,
        // so the null filter is handled by hand.
        EXPECT_NE(filter, nullptr) << description.toStdString();
        if (!filter) {
            return QString();
        }
        const QString path = dir.filePath(name);
        QString error;
        // A failed export still returns the path; the failure is already recorded and the test
        // goes on.
        EXPECT_TRUE(filter->exportReport(prepared, path, &error)) << error.toStdString();
        return path;
    }

    // A file that cannot be opened gives an empty string, so the checks on its content fail.
    static QString read(const QString& path) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }

    PreparedReport prepared;
    std::unique_ptr<ExportRegistry> registry;
    QTemporaryDir dir;
};

TEST_F(Export, TheRegistryOffersEveryFilterInOrder) {
    QStringList masks;
    for (const auto& f : registry->filters()) {
        masks << f->mask();
    }
    EXPECT_EQ(masks.join(QLatin1Char(' ')),
              QStringLiteral("*.txt *.csv *.html *.rtf *.pdf *.png *.bmp *.jpg *.svg"));
    // The match is on the extension alone, ignoring case and folder.
    EXPECT_EQ(registry->findByFileName(QStringLiteral("a/B.PDF"))->mask(), QStringLiteral("*.pdf"));
    EXPECT_EQ(registry->findByDescription(QStringLiteral("нет такого")), nullptr);
    // The extension is the mask without its star; index 3 is the fourth mask in the list above.
    EXPECT_EQ(registry->filters()[3]->extension(), QStringLiteral(".rtf"));
}

TEST_F(Export, TextKeepsColumnsAndSeparatesPages) {
    const QString text = read(run(QStringLiteral("Текст"), QStringLiteral("r.txt")));
    const QStringList pages = text.split(QLatin1Char('\f'));
    // Three parts mean two form feeds: they stand between pages, with none after the last.
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Ведомость за I квартал 2004 г.")));
    // A row: the number right-aligned in its column, the name, the amount right-aligned.
    const QStringList lines = pages[0].split(QLatin1Char('\n'));
    const auto row = std::find_if(lines.begin(), lines.end(), [](const QString& l) {
        return l.contains(QStringLiteral("Иванов Иван"));
    });
    ASSERT_NE(row, lines.end());
    // The eight blanks push the 1 to the right edge of its column; the name follows after one
    // more.
    EXPECT_TRUE(row->startsWith(QStringLiteral("        1 Иванов Иван"))) << row->toStdString();
    // Trimmed first, because blanks or a carriage return may follow the amount.
    EXPECT_TRUE(row->trimmed().endsWith(QStringLiteral("1 200.50"))) << row->toStdString();
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Страница 2 из 3")));
}

TEST_F(Export, CsvHasARowPerLineAndQuotesWhatNeedsIt) {
    // The surname gets both the separator and a quote, the two characters that need quoting.
    prepared.setText(QStringLiteral("Surname"), QStringLiteral("Иванов; \"Иван\""));
    const QString csv = read(run(QStringLiteral("CSV"), QStringLiteral("r.csv")));
    // The field is wrapped in quotes and each quote inside is doubled. The amount has a blank in
    // it and stays unquoted, so a blank alone is no reason to quote.
    EXPECT_TRUE(csv.contains(QStringLiteral("1;\"Иванов; \"\"Иван\"\"\";1 200.50\r\n")))
        << csv.left(400).toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("№;Фамилия;Сумма;Примечание\r\n")));
}

TEST_F(Export, HtmlOpensInATextDocument) {
    QTextDocument doc;
    doc.setHtml(read(run(QStringLiteral("HTML"), QStringLiteral("r.html"))));
    const QString plain = doc.toPlainText();
    for (const char* expected : {"Ведомость за I квартал 2004 г.", "Сидорова Анна", "25 101,49",
                                 "Лист 2: I квартал 2004 г."}) {
        EXPECT_TRUE(plain.contains(QString::fromUtf8(expected))) << expected;
    }
    // The file is read again as text because toPlainText() drops colours.
    const QString html = read(dir.filePath(QStringLiteral("r.html")));
    EXPECT_TRUE(html.contains(QStringLiteral("background-color:#ffff00")));  // a yellow cell
}

// The text of an RTF file: groups balanced, control words dropped, \uN decoded.
QString rtfText(const QByteArray& rtf, int* sections, bool* balanced) {
    // A single pass over the bytes, with i on the character being read. A group that closes before
    // it opens makes balanced false for good; one left open is caught by the depth check at the
    // end.
    QString out;
    int depth = 0;
    *sections = 1;
    *balanced = true;
    for (int i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            *balanced = *balanced && --depth >= 0;
        } else if (c == '\\') {
            // An escaped backslash or brace is plain text and must not count as a group, so it is
            // taken here and skipped.
            if (i + 1 < rtf.size() && QByteArray("\\{}").contains(rtf[i + 1])) {
                out += QLatin1Char(rtf[++i]);
                continue;
            }
            int j = i + 1;
            // A control word is a run of letters from i + 1 up to j, followed by an optional
            // number from j up to k. Without digits the number reads as 0.
            while (j < rtf.size() && std::isalpha(uchar(rtf[j]))) {
                ++j;
            }
            const QByteArray word = rtf.mid(i + 1, j - i - 1);
            int k = j;
            while (k < rtf.size() && (rtf[k] == '-' || std::isdigit(uchar(rtf[k])))) {
                ++k;
            }
            const int arg = rtf.mid(j, k - j).toInt();
            if (word == "u") {
                // RTF writes the code as a signed 16-bit number, so codes above 32767 come out
                // negative: -4064 turns back into 61472.
                out += QChar(ushort(qint16(arg)));
                i = k;  // the fallback character
                continue;
            }
            if (word == "par" || word == "line") {
                out += QLatin1Char('\n');
            } else if (word == "sect") {
                // The word stands between sections, so the count starts at 1 and two of them make
                // three.
                ++*sections;
            }
            // One blank after a control word only ends it and is not text; a second blank would
            // be.
            if (k < rtf.size() && rtf[k] == ' ') {
                ++k;
            }
            // One less than k, since the loop adds one before the next character is read.
            i = k - 1;
        } else if (c != '\n' && c != '\r') {
            out += QLatin1Char(c);
        }
    }
    *balanced = *balanced && depth == 0;
    return out;
}

TEST_F(Export, RtfIsWellFormedWithEveryPageAndText) {
    QFile f(run(QStringLiteral("Rich Text"), QStringLiteral("r.rtf")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray rtf = f.readAll();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
    int sections = 0;
    bool balanced = false;
    const QString text = rtfText(rtf, &sections, &balanced);
    EXPECT_TRUE(balanced) << text.toStdString();
    EXPECT_EQ(sections, 3);
    EXPECT_TRUE(rtf.contains("\\lndscpsxn"));  // the landscape sheet
    for (const char* expected :
         {"Ведомость за I квартал 2004 г.", "Попов Денис", "17 000.75", "Страница 2 из 3"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    }
    // Braces and the backslash get a backslash, the line break becomes a control word with its
    // closing blank, and Я is code 1071 with a question mark for readers without Unicode.
    EXPECT_EQ(RtfExport::escape(QStringLiteral("{a\\b}\nЯ")),
              QStringLiteral("\\{a\\\\b\\}\\line \\u1071?"));
}

TEST_F(Export, PdfRendersWithPdftoppm) {
    // The export comes before the check for the tool, so it is tested even where the rendering is
    // skipped.
    const QString pdf = run(QStringLiteral("PDF"), QStringLiteral("r.pdf"));
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty()) {
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    }
    QProcess p;
    p.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("48"), QStringLiteral("-png"), pdf,
                       dir.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QStringList pngs =
        QDir(dir.path()).entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name);
    ASSERT_EQ(pngs.size(), 3);
    const QImage first(dir.filePath(pngs[0]));
    // 560 units at 48 dpi give 280 pixels; the tolerance of 2 allows for rounding.
    EXPECT_NEAR(first.width(), 560 / 2, 2);  // 48 dpi is half a report unit per pixel
    const QImage third(dir.filePath(pngs[2]));
    // The third page has its own size, 420 by 300 units, so each page must carry its own
    // dimensions into the PDF.
    EXPECT_NEAR(third.width(), 420 / 2, 2);
    EXPECT_NEAR(third.height(), 300 / 2, 2);
    // Something is drawn: the title line is dark.
    int dark = 0;
    for (int x = 0; x < first.width(); ++x) {
        dark += qGray(first.pixel(x, 27)) < 128;  // the line under the title, 54 units down
    }
    // More than 100 dark pixels in one row of about 280 mean a line, which scattered letters would
    // hardly give.
    EXPECT_GT(dark, 100);
}

// The first page takes the name as given, and later ones get an underscore and their three-digit
// page number before the extension.
TEST_F(Export, PicturesWriteAFilePerPageNamedAfterTheFirst) {
    struct Case {
        const char* description;
        const char* name;
        const char* second;
    } cases[] = {
        {"PNG", "list.png", "list_002.png"},
        {"BMP", "list.bmp", "list_002.bmp"},
        {"JPEG", "list.jpg", "list_002.jpg"},
    };
    for (const Case& c : cases) {
        run(QString::fromUtf8(c.description), QString::fromUtf8(c.name));
        const QImage first(dir.filePath(QString::fromUtf8(c.name)));
        ASSERT_FALSE(first.isNull()) << c.name;
        // Pictures have one pixel for each report unit.
        EXPECT_EQ(first.size(), QSize(560, 500)) << c.name;
        EXPECT_FALSE(QImage(dir.filePath(QString::fromUtf8(c.second))).isNull()) << c.second;
    }
    // Only pages 2 and 3, in black and white.
    auto* bmp = static_cast<PictureExport*>(registry->findByDescription(QStringLiteral("BMP")));
    // Page indexes start at 0, so these are pages 2 and 3. The first page written takes the plain
    // name, so page 2 goes to x.bmp; page 3 goes to x_003.bmp because the number is that of the
    // page in the report, not a running count. That is why x_002.bmp must not exist.
    bmp->pages = {1, 2};
    bmp->color = false;
    QString error;
    ASSERT_TRUE(bmp->exportReport(prepared, dir.filePath(QStringLiteral("x.bmp")), &error));
    // One bit a pixel shows that the picture is black and white and not merely grey.
    EXPECT_EQ(QImage(dir.filePath(QStringLiteral("x.bmp"))).depth(), 1);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("x_003.bmp"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x_002.bmp"))));
}

TEST_F(Export, SvgDrawingsLoadInTheSvgRenderer) {
    run(QStringLiteral("SVG"), QStringLiteral("p.svg"));
    for (const char* name : {"p.svg", "p_002.svg", "p_003.svg"}) {
        QSvgRenderer svg(dir.filePath(QString::fromUtf8(name)));
        EXPECT_TRUE(svg.isValid()) << name;
    }
    const QString svg = read(dir.filePath(QStringLiteral("p.svg")));
    // The name is found in the source, so text stays text and is not turned into outlines.
    EXPECT_TRUE(svg.contains(QStringLiteral("Иванов Иван")));
}

TEST_F(Export, AnUnwritablePlaceIsAMessage) {
    for (const auto& filter : registry->filters()) {
        QString error;
        // The folder does not exist, so every filter must return false and fill in the message.
        const QString path = QStringLiteral("/nonexistent/dir/r") + filter->extension();
        EXPECT_FALSE(filter->exportReport(prepared, path, &error)) << filter->mask().toStdString();
        EXPECT_TRUE(error.startsWith(QStringLiteral("Не удается записать файл")))
            << error.toStdString();
    }
}

}  // namespace

namespace {

TEST_F(Export, PrintingChosenPagesWithoutFillsGoesToPdf) {
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty()) {
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    }
    // This mode uses a much finer resolution than the report's units, so the page width checked
    // below also proves the scaling.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir.filePath(QStringLiteral("print.pdf"));
    printer.setOutputFileName(pdf);
    RenderOptions options;
    options.dropFills = true;
    QString error;
    // Index 1 is the second page.
    ASSERT_TRUE(ReportPrinter::print(prepared, printer, {1}, options, &error))
        << error.toStdString();
    QProcess p;
    // At 96 dpi one pixel is one report unit, so the cell's rectangle can be used below directly
    // as pixel coordinates.
    p.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"), pdf,
                       dir.filePath(QStringLiteral("printed"))});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QStringList pngs =
        QDir(dir.path()).entryList({QStringLiteral("printed*.png")}, QDir::Files);
    ASSERT_EQ(pngs.size(), 1);  // only the page chosen
    const QImage page(dir.filePath(pngs[0]));
    EXPECT_NEAR(page.width(), 560, 2);
    // The yellow cell of the first row on page 2 comes out white.
    const ReportObject* cell = nullptr;
    for (const ReportObject& o : prepared.pages[1].objects) {
        if (o.name == QLatin1String("Amount")) {
            cell = &o;
            break;
        }
    }
    ASSERT_NE(cell, nullptr);
    // Four pixels in from the corner, to read the background and not the border.
    const QColor c = page.pixelColor(cell->rect.topLeft().toPoint() + QPoint(4, 4));
    // Yellow has almost no blue and white has the full 255, so a high blue value shows that the
    // fill was dropped.
    EXPECT_GT(c.blue(), 200);
    // The report has no page with index 7, which leaves nothing to print.
    EXPECT_EQ(ReportPrinter::print(prepared, printer, {7}, options, &error), false);
    EXPECT_EQ(error, QStringLiteral("Нет страниц для печати."));
}

}  // namespace

namespace {

// Runs a program and gives its standard output; empty when it fails.
QByteArray runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // waitForFinished() also returns false when the program could not be started. The limit is
    // three minutes.
    if (!p.waitForFinished(180000) || p.exitCode() != 0) {
        return QByteArray();
    }
    return p.readAllStandardOutput();
}

TEST_F(Export, LibreOfficeOpensTheRtfAndHtml) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (soffice.isEmpty() || pdftotext.isEmpty()) {
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed";
    }
    const QString rtf = run(QStringLiteral("Rich Text"), QStringLiteral("r.rtf"));
    const QString html = run(QStringLiteral("HTML"), QStringLiteral("r.html"));
    // A profile inside the temporary folder keeps the run apart from the user's own settings and
    // from an instance that is already open. It has to be given as a URL.
    const QString profile = QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString();
    const QString out = dir.filePath(QStringLiteral("lo"));
    // The RTF is laid out in frames, so it is read back through its PDF; the HTML as text.
    runTool(soffice, {QStringLiteral("-env:UserInstallation=") + profile,
                      QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                      QStringLiteral("pdf"), QStringLiteral("--outdir"), out, rtf});
    // runTool() waits for its program, so the two conversions never use the profile at the same
    // time. Its result is not checked here: a failed conversion leaves no output, and the text
    // checks below fail.
    runTool(soffice, {QStringLiteral("-env:UserInstallation=") + profile,
                      QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                      QStringLiteral("txt:Text"), QStringLiteral("--outdir"), out, html});
    const QString fromRtf = QString::fromUtf8(
        runTool(pdftotext, {QDir(out).filePath(QStringLiteral("r.pdf")), QStringLiteral("-")}));
    const QString fromHtml = read(QDir(out).filePath(QStringLiteral("r.txt")));
    for (const char* expected : {"Ведомость за I квартал 2004 г.", "Попов Денис", "17 000.75",
                                 "Страница 2 из 3", "Лист 2: I квартал 2004 г."}) {
        EXPECT_TRUE(fromRtf.contains(QString::fromUtf8(expected))) << "RTF: " << expected;
        EXPECT_TRUE(fromHtml.contains(QString::fromUtf8(expected))) << "HTML: " << expected;
    }
    // Three form feeds for three pages, unlike the text export, which has them only between pages.
    EXPECT_EQ(fromRtf.count(QLatin1Char('\f')), 3);  // pdftotext ends each page with a form feed
}

}  // namespace
