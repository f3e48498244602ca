/*
 * Edits the text and fill of memos in a prepared report and checks that the change reaches the
 * referenced object and no other page. An ObjectRef pairs a page index with an object index, both
 * from 0. The last test follows an edited text through the report file format and the text export.
 */
#include "ViewerFixture.h"

#include "platform/report/export/TextExport.h"
#include "viewer/MemoText.h"

using namespace melta::viewer;
using melta::report::ObjectRef;
using melta::report::PreparedReport;

namespace {

// The pages differ only in their text and share name, place and fill, so a change made on the
// wrong page shows up when a page is compared with its copy.
PreparedReport pagesOfOneMemo(int pageCount) {
    PreparedReport r;
    for (int p = 0; p < pageCount; ++p) {
        melta::report::PreparedPage page;
        melta::report::ReportObject memo;
        memo.name = QStringLiteral("Cell");
        memo.rect = QRectF(10, 10, 100, 20);
        memo.text = QStringLiteral("page %1").arg(p + 1);
        memo.fill = melta::report::kYellow;
        page.objects.append(memo);
        r.pages.append(page);
    }
    return r;
}

}  // namespace

TEST(MemoText, FindPageOfObject) {
    const PreparedReport one = pagesOfOneMemo(1);
    // One page: page 0 whatever the reference says of its page.
    EXPECT_EQ(FindPageOfObject(ObjectRef{0, 0}, one), 0);
    EXPECT_EQ(FindPageOfObject(ObjectRef{7, 0}, one), 0);
    // The leniency for a single page covers the page index only: object 1 does not exist there, so
    // the result is -1.
    EXPECT_EQ(FindPageOfObject(ObjectRef{0, 1}, one), -1);
    const PreparedReport four = pagesOfOneMemo(4);
    EXPECT_EQ(FindPageOfObject(ObjectRef{2, 0}, four), 2);
    EXPECT_EQ(FindPageOfObject(ObjectRef{4, 0}, four), -1);
    EXPECT_EQ(FindPageOfObject(ObjectRef{-1, -1}, four), -1);
}

TEST(MemoText, AChangeOnPageThreeChangesOnlyPageThree) {
    PreparedReport r = pagesOfOneMemo(4);
    const PreparedReport before = r;
    ASSERT_TRUE(SetMemoTextInPages("новый\r\nтекст", nullptr, ObjectRef{2, 0}, 2, r));
    ASSERT_TRUE(SetFillInPages(melta::report::kNoColor, nullptr, ObjectRef{2, 0}, 2, r));
    for (int p : {0, 1, 3}) {
        EXPECT_EQ(r.pages[p], before.pages[p]) << p;
    }
    const auto& cell = r.pages[2].objects[0];
    // The CRLF in the new text separates lines and leaves no carriage return behind.
    EXPECT_EQ(cell.lines(), (QStringList{"новый", "текст"}));
    EXPECT_TRUE(cell.literal);
    EXPECT_EQ(cell.fill, melta::report::kNoColor);
}

TEST(MemoText, ObjectOnNoPageIsLeftAlone) {
    PreparedReport r = pagesOfOneMemo(2);
    const PreparedReport before = r;
    // Page 5 lies outside the two pages; in the next call the page exists but object 3 does not.
    // Both return false and change nothing.
    EXPECT_FALSE(SetMemoTextInPages("x", nullptr, ObjectRef{5, 0}, 0, r));
    EXPECT_FALSE(SetFillInPages(0, nullptr, ObjectRef{1, 3}, 0, r));
    EXPECT_EQ(r, before);
}

TEST(MemoText, EditedTextIsWhatTheFileAndTheExportsCarry) {
    PreparedReport r = melta::viewer::fixture::preparedForm();
    const ObjectRef amount = r.find("Amount");
    ASSERT_TRUE(amount.isValid());
    ASSERT_TRUE(SetMemoTextInPages("99 999,00", nullptr, amount, amount.page, r));
    QString error;
    PreparedReport loaded;
    ASSERT_TRUE(
        melta::report::FrpFile::fromBytes(melta::report::FrpFile::toBytes(r), &loaded, &error));
    // The reference found before saving still fits the loaded report, because page and object
    // order survive the round trip.
    EXPECT_EQ(loaded.object(amount)->text, "99 999,00");
    EXPECT_EQ(loaded, r);
    QTemporaryDir dir;
    melta::report::TextExport text;
    ASSERT_TRUE(text.exportReport(r, dir.filePath("r.txt"), &error));
    QFile file(dir.filePath("r.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The amount is plain ASCII, so its bytes are the same in UTF-8 and in a one-byte code page.
    EXPECT_TRUE(bytes.contains("99 999,00"));
}
