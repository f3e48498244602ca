/*
 * Exercises the shared helpers for names, taxpayer numbers, code pages, protocol lines and child
 * processes. The pure functions run through case tables or single calls, while file conversion is
 * judged by the raw bytes left in a temporary folder. The protocol device, the error box and the
 * program folder are settings that outlast a call, so the tests that set them clear them at the
 * end, before the local objects they refer to are gone.
 */
#include "core/LibZE.h"

#include "platform/sys/ProgramFolder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace melta {
namespace {

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

TEST(LibZE, Split3) {
    struct Case {
        const char* text;
        const char* p1;
        const char* p2;
        const char* p3;
    };
    // Blanks and commas both separate, and runs of blanks count as one. Only the first two breaks
    // split the text, so the third part keeps everything left over, as in "ПЕТРОВИЧ-ОГЛЫ МЛ".
    // Parts that are not there come back empty.
    const Case cases[] = {
        {"ИВАНОВ ИВАН ИВАНОВИЧ", "ИВАНОВ", "ИВАН", "ИВАНОВИЧ"},
        {"ИВАНОВ ИВАН", "ИВАНОВ", "ИВАН", ""},
        {"ИВАНОВ", "ИВАНОВ", "", ""},
        {"ИВАНОВ,ИВАН", "ИВАНОВ", "ИВАН", ""},
        {"ИВАНОВ,ИВАН,ИВАНОВИЧ", "ИВАНОВ", "ИВАН", "ИВАНОВИЧ"},
        {"ПЕТРОВ ПЁТР ПЕТРОВИЧ-ОГЛЫ МЛ", "ПЕТРОВ", "ПЁТР", "ПЕТРОВИЧ-ОГЛЫ МЛ"},
        {"  СИДОРОВ  С.С.   ", "СИДОРОВ", "С.С.", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        const auto parts = Split3(QString::fromUtf8(c.text));
        EXPECT_EQ(parts[0], QString::fromUtf8(c.p1)) << c.text;
        EXPECT_EQ(parts[1], QString::fromUtf8(c.p2)) << c.text;
        EXPECT_EQ(parts[2], QString::fromUtf8(c.p3)) << c.text;
    }
}

TEST(LibZE, TaxpayerNumbers) {
    struct Case {
        const char* inn;
        bool valid;
    };
    // In a ten-digit number the last digit checks the nine before it: for 7707083893 the weighted
    // sum is 267, and 267 mod 11 = 3. Twelve-digit numbers end in two check digits; 500100732249
    // spoils the first of them and 500100732258 the second.
    const Case cases[] = {
        {"7707083893", true},   {"7707083894", false},   {"1234567894", true},
        {"1000000010", true},  // remainder 10 gives the check digit 0
        {"77070838A3", false},  {"770708389", false},    {"77070838931", false},
        {"500100732259", true}, {"500100732258", false}, {"500100732249", false},
        {"773605000380", true}, {"5001007322 9", false}, {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsINN(QString::fromUtf8(c.inn)), c.valid) << c.inn;
    }
    // IsINN takes either length, while these two refuse a valid number of the other length.
    EXPECT_TRUE(IsINN10(QStringLiteral("7707083893")));
    EXPECT_FALSE(IsINN10(QStringLiteral("500100732259")));
    EXPECT_TRUE(IsINN12(QStringLiteral("500100732259")));
    EXPECT_FALSE(IsINN12(QStringLiteral("7707083893")));
}

TEST(LibZE, SmallTextRoutines) {
    EXPECT_EQ(LeadDigits(QStringLiteral("12а")), QStringLiteral("12"));
    EXPECT_EQ(LeadDigits(QStringLiteral("корп1")), QString());
    EXPECT_EQ(LeadDigits(QStringLiteral("١٢")),
              QString());  // other scripts' digits are not digits here
    EXPECT_EQ(DelLastSlash(QStringLiteral("C:\\ARX\\")), QStringLiteral("C:\\ARX"));
    // One slash is removed per call, not the whole run.
    EXPECT_EQ(DelLastSlash(QStringLiteral("/home/arx//")), QStringLiteral("/home/arx/"));
    EXPECT_EQ(DelLastSlash(QStringLiteral("arx")), QStringLiteral("arx"));
    EXPECT_EQ(ReplaceChar(QStringLiteral("ООО \"Ромашка\""), QLatin1Char('"'), QLatin1Char('\'')),
              QStringLiteral("ООО 'Ромашка'"));
    EXPECT_EQ(IIF(true, QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("a"));
    EXPECT_EQ(IIF(false, Money::fromInt(1), Money()), Money());
    EXPECT_EQ(AnsiToOemStr(QStringLiteral("Ёж")), QByteArray("\xF0\xA6"));
    EXPECT_EQ(OemToAnsiStr(QByteArray("\xF0\xA6")), QStringLiteral("Ёж"));
}

TEST(LibZE, ConvertTextFileInPlaceAndApart) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tmp.txt"));
    // The line ends are mixed and the last line has none; the result must have CR LF after each
    // line, the last one included.
    writeBytes(path, "\xC8\xCD\xCD\r\n\xD1\xF3\xEC\xEC\xE0\n last");  // ИНН / Сумма / last
    // Source and target are one file here, so the text must be read before it is overwritten. The
    // flag false converts from code page 1251 to 866, true the other way.
    ASSERT_TRUE(ConvertTextFile(path, path, false));
    EXPECT_EQ(readBytes(path), "\x88\x8D\x8D\r\n\x91\xE3\xAC\xAC\xA0\r\n last\r\n");
    const QString back = dir.filePath(QStringLiteral("back.txt"));
    // The old content is longer than the result, so a target that was not truncated would keep a
    // tail of it.
    writeBytes(back, "old text that is longer than the result");
    ASSERT_TRUE(ConvertTextFile(path, back, true));
    EXPECT_EQ(readBytes(back), "\xC8\xCD\xCD\r\n\xD1\xF3\xEC\xEC\xE0\r\n last\r\n");
    EXPECT_FALSE(ConvertTextFile(dir.filePath(QStringLiteral("none.txt")), back, true));
    // The source was missing, so the target must keep its earlier content instead of being emptied
    // first.
    EXPECT_EQ(readBytes(back), "\xC8\xCD\xCD\r\n\xD1\xF3\xEC\xEC\xE0\r\n last\r\n");
    EXPECT_FALSE(ConvertTextFile(path, dir.filePath(QStringLiteral("no/such/x.txt")), true));
    // Just tmp.txt and back.txt remain: neither the conversions nor the failures leave a helper
    // file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST(LibZE, WriteLnOemReportsWhatItCouldNotWrite) {
    SetProtocolFile(nullptr);
    EXPECT_FALSE(WriteLnOem(QStringLiteral(">>>Ошибка в ИНН")));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    SetProtocolFile(&buffer);
    EXPECT_TRUE(WriteLnOem(QStringLiteral(">>>Ошибка в ИНН")));
    EXPECT_TRUE(WriteLnOem(QString()));
    // The text is in code page 866, and the empty string still adds a line end of its own.
    EXPECT_EQ(buffer.data(), ">>>\x8E\xE8\xA8\xA1\xAA\xA0 \xA2 \x88\x8D\x8D\r\n\r\n");
    buffer.close();
    EXPECT_FALSE(WriteLnOem(QStringLiteral("после закрытия")));
    // The device is passed by pointer and the buffer is local, so it must be unset before the
    // buffer goes out of scope.
    SetProtocolFile(nullptr);

    // This Linux device opens normally but refuses each write as if the disk were full. Unbuffered
    // mode makes the failure show in the write itself and not in a later flush. Where the device
    // does not exist the check is skipped.
    QFile full(QStringLiteral("/dev/full"));
    if (full.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        EXPECT_FALSE(WriteLnOem(full, QStringLiteral("строка")));
    }
}

TEST(LibZE, RunProgWaitShowsTheSystemsMessageWhenNothingStarts) {
    QTemporaryDir dir;
    sys::setProgramFolder(dir.path());
    QStringList shown;
    SetErrorBox([&shown](const QString& text) { shown << text; });
    EXPECT_FALSE(RunProgWait(QStringLiteral("Viewrep"), {QStringLiteral("ved.frp")}, QString()));
    EXPECT_EQ(shown, QStringList{QStringLiteral("Ошибка вызова DOS сеанса")});

    const QString marker = dir.filePath(QStringLiteral("done"));
    sys::ProcessStatus status;
    // The child creates its file after a pause of 0.2 seconds, so a call that did not wait would
    // not find it. The exit code 7 still gives true: the result tells that the program ran, and
    // the code comes through status.
    EXPECT_TRUE(RunProgWait(QStringLiteral("/bin/sh"),
                            {QStringLiteral("-c"), QStringLiteral("sleep 0.2; : > done; exit 7")},
                            dir.path(), &status));
    EXPECT_TRUE(QFile::exists(marker));  // returned only after the child's end
    EXPECT_EQ(status.exitCode, 7);
    // The one message is from the failed start above; a non-zero exit code shows none.
    EXPECT_EQ(shown.size(), 1);
    // The handler holds a reference to the local list, so it is removed before the list is
    // destroyed.
    SetErrorBox(nullptr);
    sys::setProgramFolder(QString());
}

}  // namespace
}  // namespace melta
