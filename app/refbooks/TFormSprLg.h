#pragma once
// "Справочник льгот для ЕСН": the ESN reduction codes of VID_VPL.DBF, each with the tick
// "Виден в справочнике" (SP_VIEW) that decides whether the amount windows offer the code.
// While the window lives the book is open for writing; when it closes the book is open
// read-only again, as the rest of the program keeps it.

#include <QDialog>

#include <vector>

class QCheckBox;

namespace melta {

class TSpisDModule;

class TFormSprLg : public QDialog {
    Q_OBJECT
public:
    explicit TFormSprLg(TSpisDModule& spis, QWidget* parent = nullptr);
    ~TFormSprLg() override;

    // The tick of each code, in the book's order.
    const std::vector<QCheckBox*>& boxes() const { return boxes_; }

private:
    void reopen(bool writable);
    void store(std::uint32_t recNo, bool shown);

    TSpisDModule& spis_;
    std::vector<QCheckBox*> boxes_;
};

}  // namespace melta
