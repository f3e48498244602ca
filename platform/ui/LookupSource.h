#pragma once
// What a lookup combo shows: rows of another table, each with a key (the value stored in the
// bound field) and the shown columns, and a current row that follows the choice. The source
// may move a table cursor when the current row changes (choosing a person moves the person
// table to that card). ListLookupSource keeps the rows in memory.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace melta::ui {

class LookupSource {
public:
    virtual ~LookupSource() = default;
    virtual int rowCount() const = 0;
    virtual QString keyAt(int row) const = 0;
    virtual QStringList columnsAt(int row) const = 0;
    virtual QStringList headers() const = 0;
    virtual std::uint32_t recNoAt(int row) const = 0;
    virtual int currentRow() const = 0;  // -1 when none
    virtual void setCurrentRow(int row) = 0;
    // Row of a key (compared without trailing blanks), -1 when none.
    int findKey(const QString& key) const;
    std::uint32_t currentRecNo() const;  // 0 when none
};

class ListLookupSource : public LookupSource {
public:
    struct Row {
        std::uint32_t recNo = 0;
        QString key;
        QStringList columns;
    };

    explicit ListLookupSource(QStringList headers = {}) : headers_(std::move(headers)) {}
    void addRow(Row row) { rows_.push_back(std::move(row)); }

    int rowCount() const override { return static_cast<int>(rows_.size()); }
    QString keyAt(int row) const override { return rows_.at(row).key; }
    QStringList columnsAt(int row) const override { return rows_.at(row).columns; }
    QStringList headers() const override { return headers_; }
    std::uint32_t recNoAt(int row) const override { return rows_.at(row).recNo; }
    int currentRow() const override { return current_; }
    void setCurrentRow(int row) override { current_ = row; }

private:
    QStringList headers_;
    std::vector<Row> rows_;
    int current_ = -1;
};

}  // namespace melta::ui
