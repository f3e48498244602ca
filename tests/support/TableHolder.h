#pragma once
// A child process that keeps a table open (shared, as the programs work) until told to post a
// row with SURNAME "ДЕРЖАТЕЛЬ" and end: another program holding the table.

#include "platform/xbase/Table.h"

#include <sys/wait.h>
#include <unistd.h>

namespace melta::test {

class TableHolder {
public:
    explicit TableHolder(const QString& table) {
        if (::pipe(ready_) != 0 || ::pipe(go_) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            xbase::Table t;
            t.open(table);
            char c = 1;
            (void)!::write(ready_[1], &c, 1);
            (void)!::read(go_[0], &c, 1);
            t.append();
            t.setString(u"SURNAME", QStringLiteral("ДЕРЖАТЕЛЬ"));
            t.post();
            t.close();
            _exit(0);
        }
        char c = 0;
        (void)!::read(ready_[0], &c, 1);
    }
    TableHolder(const TableHolder&) = delete;
    TableHolder& operator=(const TableHolder&) = delete;

    // Lets the child post its row; its exit status.
    int finish() {
        char c = 1;
        (void)!::write(go_[1], &c, 1);
        int status = -1;
        waitpid(pid_, &status, 0);
        return status;
    }

private:
    int ready_[2] = {-1, -1};
    int go_[2] = {-1, -1};
    pid_t pid_ = -1;
};

}  // namespace melta::test
