// Splitting a program's command line from the settings without a shell.
#include "platform/sys/CommandLine.h"

#include <gtest/gtest.h>

using melta::sys::splitProgramCommand;

TEST(CommandLine, ProgramAndArgumentsQuotesRespected) {
    // An empty or blank line gives an empty program and no arguments. Backslashes stay, and
    // characters special to a shell are plain text, so a;rm is one argument. Three quotes in a row
    // stand for one literal quote, so """quoted""" arrives as "quoted", with its quotes.
    const struct {
        const char* line;
        const char* program;
        QStringList arguments;
    } cases[] = {
        {"", "", {}},
        {"   ", "", {}},
        {"checkpsn", "checkpsn", {}},
        {"C:\\CHECKPSN\\checkpsn.exe", "C:\\CHECKPSN\\checkpsn.exe", {}},
        {"dosbox -c  \"mount c .\"", "dosbox", {"-c", "mount c ."}},
        {"\"/opt/pfr check/run.sh\" /q", "/opt/pfr check/run.sh", {"/q"}},
        {"run.sh a;rm -rf x $(id) `id` | cat",
         "run.sh",
         {"a;rm", "-rf", "x", "$(id)", "`id`", "|", "cat"}},
        {"run.sh \"\"\"quoted\"\"\"", "run.sh", {"\"quoted\""}},
    };
    for (const auto& c : cases) {
        const auto command = splitProgramCommand(QString::fromUtf8(c.line));
        EXPECT_EQ(command.program, QString::fromUtf8(c.program)) << c.line;
        EXPECT_EQ(command.arguments, c.arguments) << c.line;
    }
}
