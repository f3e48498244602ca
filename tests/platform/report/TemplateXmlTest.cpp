/*
 * Loads report templates from XML text, a file and a compiled Qt resource, and checks both the
 * objects read and the messages given for bad input. The shared form XML serves as the good input
 * throughout. Faulty templates must fail with a common message prefix, a detail pointing to the
 * cause, and no pages left in the template.
 */
#include "FormFixture.h"

#include "platform/report/Template.h"

#include <QFile>
#include <QProcess>
#include <QResource>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace melta::report;

TEST(TemplateXml, TheFormReadsAndWritesBackTheSame) {
    Template t;
    QString error;
    ASSERT_TRUE(t.loadXml(fixture::formXml(), &error)) << error.toStdString();
    ASSERT_EQ(t.pages.size(), 2);
    EXPECT_EQ(t.pages[0].bands.size(), 13);
    // Names are matched without regard to case: the same object is found as Amount further down.
    // The pointer leads into t, so t must not be reloaded while it is in use.
    const ReportObject* amount = t.findObject(QStringLiteral("AMOUNT"));
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->fill, kYellow);
    EXPECT_EQ(amount->format, QStringLiteral("#,##0.00"));
    EXPECT_EQ(t.findObject(QStringLiteral("Logo"))->kind, ObjectKind::Picture);
    EXPECT_FALSE(t.findObject(QStringLiteral("Logo"))->picture.isEmpty());
    // The second argument limits the search to one page, counted from 0; this object is on the
    // second page only.
    EXPECT_EQ(t.findObject(QStringLiteral("Second"), 0), nullptr);
    EXPECT_NE(t.findObject(QStringLiteral("Second"), 1), nullptr);

    Template again;
    ASSERT_TRUE(again.loadXml(t.toXml(), &error)) << error.toStdString();
    // Compares two written forms, not the source text, whose spacing or attribute order may differ
    // without changing the template.
    EXPECT_EQ(again.toXml(), t.toXml());
    EXPECT_TRUE(*again.findObject(QStringLiteral("Amount")) == *amount);
}

TEST(TemplateXml, FaultsAreRefusedWithTheirLine) {
    // Each case pairs a template with a fragment its message must contain. For example, a left
    // margin of 20 on a page 10 wide must be refused with a word about margins.
    struct Case {
        const char* xml;
        const char* says;
    } cases[] = {
        {"", "строка"},
        {"<report>", "строка"},
        {"<form/>", "report"},
        {"<report/>", "нет страниц"},
        {"<report><page><band kind=\"sideBand\"/></page></report>", "sideBand"},
        {"<report><page><band kind=\"child\"><memo colour=\"1\"/></band></page></report>",
         "colour"},
        {"<report><page><band kind=\"child\"><memo fill=\"yellow\"/></band></page></report>",
         "fill"},
        {"<report><page><band kind=\"child\"><memo x=\"nan\"/></band></page></report>", "x"},
        {"<report><page width=\"10\" left=\"20\"/></report>", "поля"},
        {"<report><page><band kind=\"child\"><memo frame=\"inside\"/></band></page></report>",
         "inside"},
        {"<report><page><band kind=\"child\"><table/></band></page></report>", "table"},
    };
    for (const Case& c : cases) {
        Template t;
        QString error;
        EXPECT_FALSE(t.loadXml(QByteArray(c.xml), &error)) << c.xml;
        EXPECT_TRUE(error.startsWith(QStringLiteral("Ошибка в шаблоне отчета"))) << c.xml;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << error.toStdString();
        // Nothing read before the fault may stay, so a caller cannot go on with half a template.
        EXPECT_TRUE(t.pages.isEmpty());
    }
}

// Builds a resource file while the test runs: writes the XML and its list, compiles them with rcc,
// registers the result and loads the template by its bare name.
TEST(TemplateXml, ATemplateLoadsByNameFromTheProgramsResources) {
    QTemporaryDir dir;
    QFile xml(dir.filePath(QStringLiteral("Vspom.xml")));
    ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
    xml.write(fixture::formXml());
    // Closing writes out the buffered text, which rcc reads from disk as a separate process.
    xml.close();
    QFile qrc(dir.filePath(QStringLiteral("forms.qrc")));
    ASSERT_TRUE(qrc.open(QIODevice::WriteOnly));
    // The prefix and file name together make :/reports/Vspom.xml, the path behind the bare name
    // used below.
    qrc.write("<RCC><qresource prefix=\"/reports\"><file>Vspom.xml</file></qresource></RCC>");
    qrc.close();
    QProcess rcc;
    // The list names the XML by a relative path, as do the arguments, so rcc has to run in this
    // directory.
    rcc.setWorkingDirectory(dir.path());
    rcc.start(QStringLiteral(MELTA_RCC), {QStringLiteral("--binary"), QStringLiteral("forms.qrc"),
                                          QStringLiteral("-o"), QStringLiteral("forms.rcc")});
    // A compiler that cannot start or takes over 30 seconds also stops the test here.
    ASSERT_TRUE(rcc.waitForFinished(30000) && rcc.exitCode() == 0);
    ASSERT_TRUE(QResource::registerResource(dir.filePath(QStringLiteral("forms.rcc"))));
    Template t;
    QString error;
    EXPECT_TRUE(t.loadResource(QStringLiteral("Vspom"), &error)) << error.toStdString();
    EXPECT_EQ(t.pages.size(), 2);
    // Registration is global to the process, so it is undone before the temporary directory is
    // removed.
    QResource::unregisterResource(dir.filePath(QStringLiteral("forms.rcc")));
}

TEST(TemplateXml, AFileLoadsAndAMissingFileOrResourceIsAMessage) {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("form.xml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(fixture::formXml());
    file.close();
    Template loaded;
    QString loadError;
    ASSERT_TRUE(loaded.loadFile(file.fileName(), &loadError)) << loadError.toStdString();
    // The expected name has a capital letter, so it is not simply the file's base name, form.
    EXPECT_EQ(loaded.name, QStringLiteral("Form"));

    Template t;
    QString error;
    EXPECT_FALSE(t.loadResource(QStringLiteral("NoSuchForm"), &error));
    // The message must repeat the requested name, so that a user can tell which form is absent.
    EXPECT_TRUE(error.contains(QStringLiteral("NoSuchForm"))) << error.toStdString();
}
