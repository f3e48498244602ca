/*
 * Runs the viewer's export filters into temporary folders and checks the files, the errors, the
 * opening of results and the options dialog. Reports come from numberedPages(), whose page widths
 * let pageOfPicture() tell which page a bitmap shows. Where no dialog is wanted, showDialog is
 * turned off and the options are set directly on the filter. The PictureForm fixture drives the
 * real modal dialog with steps queued on a timer and replaces the global message sink and file
 * type query, which must be reset afterwards. Failure tests tighten limits or rights only within a
 * small scope, then check the error text and the folder.
 */
#include "FakeOpener.h"

#include "viewer/CheckExt.h"
#include "viewer/ExportPageGroup.h"
#include "viewer/TForm1.h"
#include "viewer/TMlFrBIFFExport.h"
#include "viewer/TMlFrBMPExport.h"
#include "viewer/TMlFrEMFExport.h"
#include "viewer/TMlFrExcelExport.h"
#include "viewer/TMlFrJPEGExport.h"
#include "viewer/TMlfrPictureExportForm.h"
#include "viewer/ViewerMessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <csignal>

using namespace melta::viewer;
using melta::report::PreparedPage;
using melta::report::PreparedReport;
using melta::report::ReportObject;
using melta::viewer::fixture::FakeOpener;

namespace {

// Pages 200 + 10 * n units wide (n counted from 1), so that a picture names its page; each
// holds a red box.
PreparedReport numberedPages(int count) {
    // A count of 0 gives a report without pages, which the test of refused ranges needs.
    PreparedReport report;
    for (int n = 1; n <= count; ++n) {
        PreparedPage page;
        page.size = QSizeF(200 + 10 * n, 150);
        ReportObject box;
        box.rect = QRectF(10, 10, 80, 40);
        // The fill keeps red in its lowest byte, so 0x0000FF is red; the colour JPEG test relies
        // on this when it samples a pixel of the box.
        box.fill = 0x0000FF;
        box.text = QStringLiteral("Страница %1").arg(n);
        page.objects.append(box);
        report.pages.append(page);
    }
    return report;
}

// A picture 230 pixels wide gives page 3, since (230 - 200) / 10 = 3. This works only while
// bitmaps are drawn at one pixel per page unit. A missing or unreadable file gives -1, which
// matches no page number.
int pageOfPicture(const QString& file) {
    const QImage image(file);
    return image.isNull() ? -1 : (image.width() - 200) / 10;
}

std::unique_ptr<MlFrPictureExport> filterOf(MlFrPictureExport::Kind kind, DesktopOpener* opener) {
    switch (kind) {
        case MlFrPictureExport::Kind::Emf:
            return std::make_unique<TMlFrEMFExport>(opener);
        case MlFrPictureExport::Kind::Bmp:
            return std::make_unique<TMlFrBMPExport>(opener);
        case MlFrPictureExport::Kind::Jpeg:
            return std::make_unique<TMlFrJPEGExport>(opener);
    }
    // The switch has no default label, which lets a compiler point out a kind added later; this
    // return covers values outside the three.
    return nullptr;
}

// The bit count of a BMP file's header (offset 28, two bytes).
int bitsPerPixel(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        return -1;
    }
    // Thirty bytes reach just past the two at offsets 28 and 29, and a shorter file gives -1. The
    // low byte comes first, so 0x18 0x00 reads as 24. The quint8 casts keep a byte above 127 from
    // turning negative where char is signed.
    const QByteArray head = f.read(30);
    return head.size() < 30 ? -1 : quint8(head[28]) | (quint8(head[29]) << 8);
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

}  // namespace

TEST(PictureExport, FurtherPagesAreNamedByTheMembersRule) {
    using Kind = MlFrPictureExport::Kind;
    struct Case {
        Kind kind;
        QString name;
        int pages;
        ExportPageRange range;
        QStringList files;   // in name order
        QVector<int> shown;  // page number in each file (bitmaps only)
    };
    // The first exported page takes the chosen name; the rest get a suffix before the last dot, so
    // "x.y.bmp" leads to "x.y_000.bmp". SVG and BMP count the further files from 000, while JPEG
    // uses the page number: range 4 to the end of five pages gives x.jpg for page 4 and x_005.jpg
    // for page 5. For BMP, pages 2 and 3 become x.bmp and x_000.bmp.
    const Case cases[] = {
        {Kind::Emf, "list.svg", 3, {}, {"list.svg", "list_000.svg", "list_001.svg"}, {}},
        {Kind::Jpeg, "list.jpg", 3, {}, {"list.jpg", "list_002.jpg", "list_003.jpg"}, {1, 2, 3}},
        {Kind::Bmp, "x.bmp", 5, {2, 3}, {"x.bmp", "x_000.bmp"}, {2, 3}},
        {Kind::Jpeg, "x.jpg", 5, {4, 0}, {"x.jpg", "x_005.jpg"}, {4, 5}},
        {Kind::Bmp, "x.y.bmp", 2, {}, {"x.y.bmp", "x.y_000.bmp"}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QTemporaryDir dir;
        // Declared before the filter, so it is destroyed after it; the filter works with a plain
        // pointer to this opener.
        FakeOpener opener;
        auto filter = filterOf(c.kind, &opener);
        filter->showDialog = false;
        filter->range = c.range;
        filter->OpenImage = true;
        QString error;
        const QString path = dir.filePath(c.name);
        ASSERT_TRUE(filter->exportReport(numberedPages(c.pages), path, &error));
        EXPECT_EQ(filesIn(dir.path()), c.files);
        for (int i = 0; i < c.shown.size(); ++i) {
            EXPECT_EQ(pageOfPicture(dir.filePath(c.files[i])), c.shown[i]) << i;
        }
        // Only the chosen file is opened.
        EXPECT_EQ(opener.opened, QStringList{path});
    }
}

// A range that keeps no page is refused by every filter of the viewer, and no file is written.
TEST(PictureExport, ARangeWithoutPagesIsRefusedInEveryFilter) {
    struct Case {
        ExportPageRange range;
        int pages;
        QString message;
    };
    // The message names the number at fault. Range 3 to the end fails on 3 when there are two
    // pages, but 3 to 2 names the 2, because the end lies before the start. An empty report fails
    // on page 1 even with an open end.
    const Case cases[] = {
        {{3, 0}, 2, "Неправильный номер страницы: 3"},
        {{3, 2}, 5, "Неправильный номер страницы: 2"},
        {{1, 0}, 0, "Неправильный номер страницы: 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        FakeOpener opener;
        std::vector<std::unique_ptr<melta::report::ExportFilter>> filters;
        std::vector<ExportPageRange*> ranges;
        for (auto kind : {MlFrPictureExport::Kind::Emf, MlFrPictureExport::Kind::Bmp,
                          MlFrPictureExport::Kind::Jpeg}) {
            auto picture = filterOf(kind, &opener);
            picture->showDialog = false;
            picture->OpenImage = true;
            // The base class pointers kept in filters give no access to a range, so its address is
            // noted here. Moving the unique_ptr does not move the filter itself, and the address
            // stays good as long as filters holds it.
            ranges.push_back(&picture->range);
            filters.push_back(std::move(picture));
        }
        auto biff = std::make_unique<TMlFrBIFFExport>(&opener);
        biff->showDialog = false;
        biff->OpenExcel = true;
        ranges.push_back(&biff->range);
        filters.push_back(std::move(biff));
        for (ExportPageRange* range : ranges) {
            *range = c.range;
        }
        if (c.pages == 0) {  // the automation filter exports every page there is
            auto excel = std::make_unique<TMlFrExcelExport>(&opener);
            excel->showDialog = false;
            excel->openExcel = true;
            filters.push_back(std::move(excel));
        }
        for (const auto& filter : filters) {
            QTemporaryDir dir;
            QString error;
            EXPECT_FALSE(filter->exportReport(numberedPages(c.pages),
                                              dir.filePath("x" + filter->extension()), &error))
                << filter->description().toStdString();
            EXPECT_EQ(error, c.message) << filter->description().toStdString();
            EXPECT_TRUE(filesIn(dir.path()).isEmpty()) << filter->description().toStdString();
        }
        // Opening was switched on in each filter, so an empty list shows that a refused export
        // stops before that step.
        EXPECT_TRUE(opener.opened.isEmpty());
    }
}

namespace {

// Every filter of the viewer that writes files of its own.
std::vector<std::unique_ptr<melta::report::ExportFilter>> everyFilter() {
    std::vector<std::unique_ptr<melta::report::ExportFilter>> filters;
    for (auto kind : {MlFrPictureExport::Kind::Emf, MlFrPictureExport::Kind::Bmp,
                      MlFrPictureExport::Kind::Jpeg}) {
        auto picture = filterOf(kind, nullptr);
        picture->showDialog = false;
        filters.push_back(std::move(picture));
    }
    auto biff = std::make_unique<TMlFrBIFFExport>();
    biff->showDialog = false;
    filters.push_back(std::move(biff));
    return filters;
}

// A device that takes no byte, like /dev/full; made in the folder when the tests run as root,
// so that a writer that wrongly replaces it replaces only this one.
QString fullDevice(const QString& folder) {
    // Creating a device node takes root rights, so other users get the system's own device, which
    // they cannot replace.
    if (::geteuid() != 0) {
        return QStringLiteral("/dev/full");
    }
    const QString path = QDir(folder).filePath(QStringLiteral("full"));
    // On Linux, character device 1, 7 is the one behind /dev/full: opening it works and writing
    // fails with "no space left". EXPECT is used because the ASSERT macros need a function that
    // returns void.
    EXPECT_EQ(::mknod(path.toLocal8Bit().constData(), S_IFCHR | 0666, makedev(1, 7)), 0);
    return path;
}

// Tells whether the path still leads to a character device. A writer that saves to a temporary
// file and renames it over the target would leave a regular file here. A path that cannot be
// examined counts as no device.
bool isDevice(const QString& path) {
    struct stat st {};
    return ::stat(path.toLocal8Bit().constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

// Files of at most limit bytes while it lives: a medium that is full after them.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        // Writing past the limit raises SIGXFSZ, which by default ends the process. With the
        // signal ignored the write fails with an error instead, and that is what the filter has to
        // report. The signal stays ignored after the object is gone.
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // Only the soft limit is lowered. The hard limit keeps its old value, since a process
        // without privileges could not raise it again and the destructor could not restore the old
        // state.
        const rlimit small{limit, old_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &old_); }

private:
    rlimit old_{};
};

// Without the right to write into folders that are not its own (for root too).
class OtherUser {
public:
    // Only the file system user id changes, and on Linux only for the calling thread. Leaving root
    // this way also drops the capabilities that bypass file permissions. The effective id stays 0,
    // which is how the destructor knows it has something to undo. For an ordinary user both do
    // nothing, as the folder's permissions already bind them.
    OtherUser() {
        if (::geteuid() == 0) {
            ::setfsuid(65534);
        }
    }
    ~OtherUser() {
        if (::geteuid() == 0) {
            ::setfsuid(0);
        }
    }
};

}  // namespace

// A write that fails (a full medium, a folder without write permission) is reported, and
// what stood under the chosen name stays as it was.
TEST(PictureExport, AFailedWriteIsReportedAndLeavesNoDamagedFile) {
    const PreparedReport report = numberedPages(2);
    for (const auto& filter : everyFilter()) {
        SCOPED_TRACE(filter->description().toStdString());
        QString error;
        {
            // First case: the device can be opened but takes no data. The message must name it,
            // and it must still be a device afterwards, not a regular file put in its place.
            QTemporaryDir dir;
            const QString device = fullDevice(dir.path());
            EXPECT_FALSE(filter->exportReport(report, device, &error));
            EXPECT_TRUE(error.contains(device)) << error.toStdString();
            EXPECT_TRUE(isDevice(device));
        }
        {
            // Second case: the disk fills up during the write. A file with known contents stands
            // under the chosen name, so both a truncated and a half replaced file would be
            // noticed.
            QTemporaryDir dir;
            const QString path = dir.filePath("old" + filter->extension());
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
            old.close();
            error.clear();
            bool written = true;
            {
                // The pictures have to be larger than these 1024 bytes for the write to fail. The
                // block ends before the checks, so the limit does not touch output the test itself
                // may write to a file.
                FileSizeLimit limit(1024);
                written = filter->exportReport(report, path, &error);
            }
            EXPECT_FALSE(written);
            // Only the folder is looked for in the message, not the full file name.
            EXPECT_TRUE(error.contains(dir.path())) << error.toStdString();
            ASSERT_TRUE(old.open(QIODevice::ReadOnly));
            EXPECT_EQ(old.readAll(), "old");
            // The old file must be alone in the folder, so a temporary or partial file left behind
            // fails here.
            EXPECT_EQ(filesIn(dir.path()), QStringList{"old" + filter->extension()});
        }
        {
            QTemporaryDir dir;
            // Third case: a folder that can be read and entered but not written. The rights for
            // others matter when the tests run as root, because OtherUser then comes to the folder
            // as a stranger; an ordinary user is bound by the owner's rights.
            ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner |
                                                              QFile::ReadOther | QFile::ExeOther));
            const QString path = dir.filePath("x" + filter->extension());
            error.clear();
            bool written = true;
            {
                OtherUser other;
                written = filter->exportReport(report, path, &error);
            }
            EXPECT_FALSE(written);
            EXPECT_TRUE(error.contains(path)) << error.toStdString();
            EXPECT_TRUE(filesIn(dir.path()).isEmpty());
            // Write permission has to come back before QTemporaryDir goes out of scope, or an
            // ordinary user could not remove the folder.
            QFile::setPermissions(dir.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
}

TEST(PictureExport, MetafilePagesAreSvgDrawingsOfTheFullPage) {
    QTemporaryDir dir;
    TMlFrEMFExport filter;
    filter.showDialog = false;
    QString error;
    ASSERT_TRUE(filter.exportReport(numberedPages(1), dir.filePath("p.svg"), &error));
    QFile file(dir.filePath("p.svg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll();
    EXPECT_TRUE(svg.contains("<svg"));
    // Page 1 is 200 + 10 * 1 = 210 units wide and 150 high, so the drawing covers the full page in
    // page units, not just the box.
    EXPECT_TRUE(svg.contains("viewBox=\"0 0 210 150\""));
    EXPECT_EQ(filter.mask(), "*.svg");
    EXPECT_EQ(filter.description(), "Рисунок SVG (*.svg)");
}

TEST(PictureExport, ColourOffGivesMonochromeBitmapsAndGreyJpegs) {
    QTemporaryDir dir;
    QString error;
    const PreparedReport report = numberedPages(1);
    for (bool color : {false, true}) {
        TMlFrBMPExport bmp;
        bmp.showDialog = false;
        bmp.ExportImageColor = color;
        const QString bmpFile = dir.filePath(color ? "c.bmp" : "m.bmp");
        ASSERT_TRUE(bmp.exportReport(report, bmpFile, &error));
        // Without colour the bitmap has 1 bit per pixel, so it is pure black and white; the JPEG
        // below turns grey instead.
        EXPECT_EQ(bitsPerPixel(bmpFile), color ? 24 : 1) << color;

        TMlFrJPEGExport jpeg;
        jpeg.showDialog = false;
        jpeg.ExportImageColor = color;
        const QString jpegFile = dir.filePath(color ? "c.jpg" : "g.jpg");
        ASSERT_TRUE(jpeg.exportReport(report, jpegFile, &error));
        const QImage picture(jpegFile);
        EXPECT_EQ(picture.isGrayscale(), !color) << color;
        if (color) {
            // The point (50, 30) is inside the box, which spans 10 to 90 across and 10 to 50 down.
            // JPEG is lossy, so the channels are held to bounds and not to exact values.
            const QColor box = picture.pixelColor(50, 30);
            EXPECT_GT(box.red(), 200);
            EXPECT_LT(box.green(), 60);
        }
    }
}

TEST(PictureExport, JpegQualityChangesTheFile) {
    QTemporaryDir dir;
    QString error;
    PreparedReport report = numberedPages(1);
    // Dense small text gives the picture fine detail. A nearly flat page would compress well at
    // either quality and make the size comparison weak.
    report.pages[0].objects[0].text = QStringLiteral("Много мелкого текста ").repeated(20);
    qint64 sizes[2] = {};
    const int qualities[2] = {5, 100};
    for (int i = 0; i < 2; ++i) {
        TMlFrJPEGExport jpeg;
        jpeg.showDialog = false;
        jpeg.ExportImageColor = true;
        jpeg.ExportImageQuality = qualities[i];
        const QString file = dir.filePath(QStringLiteral("q%1.jpg").arg(qualities[i]));
        ASSERT_TRUE(jpeg.exportReport(report, file, &error));
        sizes[i] = QFileInfo(file).size();
    }
    EXPECT_LT(sizes[0], sizes[1]);
}

TEST(PictureExport, UnwritableFileIsReportedAndNothingOpens) {
    FakeOpener opener;
    TMlFrBMPExport filter(&opener);
    filter.showDialog = false;
    filter.OpenImage = true;
    QString error;
    // The folder does not exist, so the file cannot be created. The error must carry the full
    // path, and the opener must not be called although OpenImage is set.
    EXPECT_FALSE(filter.exportReport(numberedPages(1), "/nonexistent-folder/x.bmp", &error));
    EXPECT_TRUE(error.contains("/nonexistent-folder/x.bmp"));
    EXPECT_TRUE(opener.opened.isEmpty());
}

TEST(PictureExport, FailedOpeningIsToldAndThePictureStays) {
    QTemporaryDir dir;
    FakeOpener opener;
    opener.result = DesktopOpener::Result::NoApplication;
    TMlFrJPEGExport filter(&opener);
    filter.showDialog = false;
    filter.OpenImage = true;
    QStringList told;
    filter.showError = [&](const QString& text) { told.append(text); };
    QString error;
    const QString path = dir.filePath("a.jpg");
    // The export counts as done once the picture is written, so it returns true here. The failure
    // to open it goes through showError and does not turn the export into a failed one.
    ASSERT_TRUE(filter.exportReport(numberedPages(1), path, &error));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(told, QStringList{"Ошибка при открытии файла " + path});
}

TEST(ExportPageRangeTest, FieldsAndSkips) {
    using Field = ExportPageRange::Field;
    struct Case {
        QString from, to;
        Field refused;
        ExportPageRange range;
    };
    // An empty field reads as 0, an open end, and "007" is decimal 7. The order of the two numbers
    // is not checked at this stage: 65535 to 1 is accepted by read(), and such a range is refused
    // only when exporting.
    const Case cases[] = {
        {"2", "3", Field::None, {2, 3}},
        {"", "", Field::None, {0, 0}},
        {"", "4", Field::None, {0, 4}},
        {"007", "", Field::None, {7, 0}},
        {"65535", "1", Field::None, {65535, 1}},
        {"65536", "1", Field::From, {9, 9}},  // a 16-bit page number: more is refused
        {"1", "99999999999", Field::To, {9, 9}},
        {"1a", "", Field::From, {9, 9}},
        {"1", "-2", Field::To, {9, 9}},
    };
    for (const Case& c : cases) {
        // Starts from 9, 9 so that untouched values can be recognised. When either field is
        // refused the range stays as it was: with "1" and "99999999999" the good first number is
        // not taken over either.
        ExportPageRange got{9, 9};
        EXPECT_EQ(ExportPageRange::read(c.from, c.to, &got), c.refused) << c.from.toStdString();
        EXPECT_EQ(got.first, c.range.first) << c.from.toStdString();
        EXPECT_EQ(got.last, c.range.last) << c.from.toStdString();
    }
    // Both ends belong to the range, and 0 leaves an end open: {4, 0} skips pages 1 to 3, and {0,
    // 2} skips from page 3 on.
    const ExportPageRange twoToThree{2, 3};
    const ExportPageRange fromFour{4, 0};
    const ExportPageRange upToTwo{0, 2};
    const ExportPageRange all = ExportPageRange::allPages();
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(twoToThree.skips(n), n < 2 || n > 3) << n;
        EXPECT_EQ(fromFour.skips(n), n < 4) << n;
        EXPECT_EQ(upToTwo.skips(n), n > 2) << n;
        EXPECT_FALSE(all.skips(n)) << n;
    }
}

TEST(FileTypeCheck, AsksTheDesktopForTheExtensionsType) {
    QStringList asked;
    QString answer;
    // The query stands in for the desktop, noting each requested type and returning the current
    // answer. It refers to locals of this test, so it is removed on the last line.
    setFileTypeQuery([&](const QString& type) {
        asked.append(type);
        return answer;
    });
    answer = QStringLiteral("libreoffice-calc.desktop");
    EXPECT_TRUE(CheckExt(".xls"));
    EXPECT_EQ(asked, QStringList{"application/vnd.ms-excel"});
    // The case of the extension does not matter.
    EXPECT_TRUE(CheckExt(".BMP"));
    // A known type without a program gives false, just as an unknown extension does.
    answer.clear();
    EXPECT_FALSE(CheckExt(".xls"));
    asked.clear();
    answer = QStringLiteral("x.desktop");
    // No type for these: the desktop is not asked at all.
    for (const char* ext : {".nosuchtype42", "", ".", "xls", "./xls"}) {
        EXPECT_FALSE(CheckExt(ext)) << ext;
    }
    EXPECT_TRUE(asked.isEmpty());
    setFileTypeQuery({});
}

class PictureForm : public ::testing::Test {
protected:
    void SetUp() override {
        // Both callbacks refer to the fixture, so TearDown removes them before it is destroyed.
        // The query reads association at the time of the call, so a test can change it between
        // dialogs; left empty, it means no program.
        setMessageSink([this](const QString& text) { messages.append(text); });
        setFileTypeQuery([this](const QString&) { return association; });
    }
    void TearDown() override {
        setMessageSink({});
        setFileTypeQuery({});
    }
    // Runs the filter's dialog, with steps done on it once it shows.
    bool ask(MlFrPictureExport& filter, std::function<void(TMlfrPictureExportForm&)> steps) {
        // ask() blocks in the dialog's own event loop, and the timer fires there, when the form is
        // the active modal widget. The steps must end by closing the form, or the call would not
        // return.
        QTimer::singleShot(0, [steps] {
            auto* form = qobject_cast<TMlfrPictureExportForm*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            steps(*form);
        });
        return TMlfrPictureExportForm::ask(filter);
    }
    QStringList messages;
    QString association;
};

TEST_F(PictureForm, JpegQualityLabelFollowsTheTrackBarAndCancelKeepsTheBoxes) {
    TMlFrJPEGExport filter;
    filter.range = {2, 3};
    EXPECT_FALSE(ask(filter, [](TMlfrPictureExportForm& form) {
        EXPECT_EQ(form.windowTitle(), "Параметры экспорта");
        EXPECT_EQ(form.lQuality->text(), "качество изобра&жения:  100");
        EXPECT_TRUE(form.cbOpen->isEnabled());  // never checked for JPEG
        EXPECT_EQ(form.TrackBarQuality->tickInterval(), 10);
        form.TrackBarQuality->setValue(35);
        EXPECT_EQ(form.lQuality->text(), "качество изобра&жения:  35");
        form.cbSaveColor->setChecked(true);
        form.cbOpen->setChecked(true);
        form.pageGroup->rbExportRangePage->setChecked(true);
        form.pageGroup->eFromPage->setText("4");
        form.ButtonCancel->click();
    }));
    // Quality, colour and opening are written to the filter although the dialog was cancelled, so
    // a caller cannot count on Cancel to restore them.
    EXPECT_EQ(filter.ExportImageQuality, 35);
    EXPECT_TRUE(filter.ExportImageColor);
    EXPECT_TRUE(filter.OpenImage);
    EXPECT_EQ(filter.range.first, 2);  // the range is taken on OK only
    EXPECT_EQ(filter.range.last, 3);
}

TEST_F(PictureForm, OkTakesTheRangeAndAWrongNumberKeepsTheDialogOpen) {
    TMlFrBMPExport filter;
    EXPECT_TRUE(ask(filter, [](TMlfrPictureExportForm& form) {
        ExportPageGroup& pages = *form.pageGroup;
        EXPECT_TRUE(pages.rbExportAllPage->isChecked());
        EXPECT_FALSE(pages.eFromPage->isEnabled());
        EXPECT_EQ(pages.eFromPage->text(), "1");
        pages.rbExportRangePage->setChecked(true);
        EXPECT_TRUE(pages.eFromPage->isEnabled());
        EXPECT_TRUE(pages.eToPage->isEnabled());
        // 70000 is more than a 16-bit page number can hold. OK then shows the message and leaves
        // the form open, so the same steps can correct the field and press OK again.
        pages.eFromPage->setText("70000");
        form.ButtonOk->click();
        EXPECT_TRUE(form.isVisible());
        pages.eFromPage->setText("2");
        pages.eToPage->setText("");
        form.ButtonOk->click();
    }));
    EXPECT_EQ(messages, QStringList{"Неправильный номер страницы: 70000"});
    EXPECT_EQ(filter.range.first, 2);
    EXPECT_EQ(filter.range.last, 0);

    // A new dialog starts from all pages and does not bring back the 2 entered before; accepted
    // unchanged, it sets the range to 1 with an open end.
    EXPECT_TRUE(ask(filter, [](TMlfrPictureExportForm& form) { form.ButtonOk->click(); }));
    EXPECT_EQ(filter.range.first, 1);
    EXPECT_EQ(filter.range.last, 0);
}

TEST_F(PictureForm, OpeningBoxNeedsAProgramForMetafilesAndBitmaps) {
    for (const QString& program : {QString(), QStringLiteral("viewer.desktop")}) {
        association = program;
        TMlFrEMFExport emf;
        TMlFrBMPExport bmp;
        // The casts give the list a single element type, which the loop needs to deduce it. A
        // control that a format does not use is a null pointer: no colour box for the metafile,
        // and no track bar for either.
        for (MlFrPictureExport* filter :
             {static_cast<MlFrPictureExport*>(&emf), static_cast<MlFrPictureExport*>(&bmp)}) {
            ask(*filter, [&](TMlfrPictureExportForm& form) {
                EXPECT_EQ(form.cbOpen->isEnabled(), !program.isEmpty());
                EXPECT_EQ(form.cbSaveColor != nullptr, filter == &bmp);
                EXPECT_EQ(form.TrackBarQuality, nullptr);
                form.ButtonCancel->click();
            });
        }
    }
}

TEST_F(PictureForm, CancelledDialogWritesNothing) {
    QTemporaryDir dir;
    TMlFrBMPExport filter;
    // Takes the place of the dialog and answers as if the user had cancelled. The export still
    // returns true, so callers cannot read success as proof that a file exists.
    filter.askOptions = [](MlFrPictureExport&) { return false; };
    QString error;
    EXPECT_TRUE(filter.exportReport(numberedPages(2), dir.filePath("x.bmp"), &error));
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());
}

TEST(PictureExport, EachExportOpensItsChosenFile) {
    QTemporaryDir dir;
    FakeOpener opener;
    TMlFrEMFExport filter(&opener);
    filter.showDialog = false;
    filter.OpenImage = true;
    QString error;
    ASSERT_TRUE(filter.exportReport(numberedPages(2), dir.filePath("a.svg"), &error));
    // The same filter object runs twice, so anything remembered from the first export would show
    // here. Each run has two pages but opens only the file under the chosen name.
    ASSERT_TRUE(filter.exportReport(numberedPages(2), dir.filePath("b.svg"), &error));
    EXPECT_EQ(opener.opened, (QStringList{dir.filePath("a.svg"), dir.filePath("b.svg")}));
}

TEST(PictureExport, ViewerOffersItsOwnFiltersOncePerPictureType) {
    FakeOpener opener;
    TForm1 run(&opener);
    const melta::report::ExportRegistry& registry = run.registry();
    // The casts make sure that the viewer's own class answers for the name, not another filter
    // with the same extension.
    EXPECT_NE(dynamic_cast<TMlFrEMFExport*>(registry.findByFileName("a.svg")), nullptr);
    EXPECT_NE(dynamic_cast<TMlFrBMPExport*>(registry.findByFileName("a.bmp")), nullptr);
    EXPECT_NE(dynamic_cast<TMlFrJPEGExport*>(registry.findByFileName("a.jpg")), nullptr);
    EXPECT_NE(dynamic_cast<TMlFrBIFFExport*>(registry.findByDescription("Excel BIFF")), nullptr);
    EXPECT_NE(dynamic_cast<TMlFrExcelExport*>(registry.findByDescription("Книга Excel")), nullptr);
    QStringList masks;
    for (const auto& filter : registry.filters()) {
        masks.append(filter->mask());
    }
    // Counting the masks catches a picture type registered twice, which would show up as two
    // entries for the same file type.
    for (const char* mask : {"*.svg", "*.bmp", "*.jpg", "*.png"}) {
        EXPECT_EQ(masks.count(mask), 1) << mask;
    }
}
