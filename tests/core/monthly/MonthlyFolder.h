#pragma once
// The sample working folder of demo/ (2004) with the data module over it and one card of
// the test's own, so that a case knows every row of its person. Also the helpers of the
// window tests: answering message boxes and acting on the modal dialog a handler opens.

#include "core/CommVar.h"
#include "core/SpisDModule.h"
#include "demo/DemoFolder.h"
#include "platform/text/Money.h"
#include "platform/ui/MessageBox.h"
#include "support/Application.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <stdexcept>

namespace melta::test {

inline Money rub(double r) {
    return Money::fromDouble(r);
}

struct MonthlyCard {
    QString surname = QStringLiteral("ПРОВЕРКИН");
    double rKoef = 1.15;
    bool sovpNdfl = false;
    bool autoVich = false;
    bool lMain = true;
    int lgot = 1;
    QDate dataIn, dataOut;
};

class MonthlyFolder {
public:
    MonthlyFolder() {
        application();
        if (!dir_.isValid()) {
            throw std::runtime_error("no temporary folder");
        }
        SpisDModule.reset();
        ResetCommVar();
        demo::buildDemoFolder(dir_.path());
        OpenProgramSettings(dir_.path());
        SpisDModule = std::make_unique<TSpisDModule>();
        SpisDModule->ApTableSpis.open();
    }
    ~MonthlyFolder() {
        SpisDModule.reset();
        ResetCommVar();
    }
    TSpisDModule& module() { return *SpisDModule; }
    QString path() const { return dir_.path(); }

    // Appends the card and leaves SPIS.DBF on it.
    std::uint32_t addCard(const MonthlyCard& c) {
        xbase::Table& t = module().ApTableSpis.table();
        t.append();
        t.setString(u"SURNAME", c.surname);
        t.setString(u"NAME", QStringLiteral("ПЁТР"));
        t.setString(u"PATRON", QStringLiteral("ПЕТРОВИЧ"));
        t.setString(u"TAB_N", QStringLiteral("999"));
        t.setDouble(u"R_KOEF", c.rKoef);
        t.setBool(u"SOVP_NDFL", c.sovpNdfl);
        t.setBool(u"AUTOVICH", c.autoVich);
        t.setBool(u"L_MAIN", c.lMain);
        t.setInteger(u"LGOT", c.lgot);
        t.setDate(u"DAT_BORN", QDate(1970, 5, 1));
        t.setString(u"SKID_ESN", QStringLiteral("НЕТ"));
        if (c.dataIn.isValid()) {
            t.setDate(u"DATA_IN", c.dataIn);
        }
        if (c.dataOut.isValid()) {
            t.setDate(u"DATA_OUT", c.dataOut);
        }
        t.post();
        return t.recNo();
    }
    // A DOXOD row of the current card: an income, or a deduction when yesDox is false.
    std::uint32_t addRow(int month, double roubles, const QString& kod = QStringLiteral("2000"),
                         bool yesDox = true) {
        TableComponent& c = module().ApTDoxod;
        c.open();
        xbase::Table& t = c.table();
        t.append();
        t.setString(u"KOD", kod);
        t.setBool(u"YES_DOX", yesDox);
        t.setInteger(u"MES", month);
        t.setMoney(u"SUMMA", rub(roubles));
        t.post();
        return t.recNo();
    }
    // The card's DOXOD rows of a month, as "KOD SUMMA" (incomes) or "-KOD SUMMA"
    // (deductions), in the file's order.
    QStringList rows(int month) {
        TableComponent& c = module().ApTDoxod;
        c.open();
        xbase::Table t;
        t.open(c.realPath(), xbase::OpenMode::ReadOnly);
        const QString unic = module().ApTableSpis.table().asString(u"UNIC");
        QStringList out;
        for (t.first(); !t.eof(); t.skip()) {
            if (t.asString(u"UNIC") == unic && t.asInteger(u"MES") == month) {
                out << (t.asBool(u"YES_DOX") ? QString() : QStringLiteral("-")) +
                           t.asString(u"KOD") + QLatin1Char(' ') + t.asMoney(u"SUMMA").toString(2);
            }
        }
        return out;
    }

private:
    QTemporaryDir dir_;
};

// Answers every message box and keeps what it was asked.
class Answers {
public:
    explicit Answers(ui::Button answer = ui::Ok) : answer_(answer) {
        previous_ = ui::setMessageHandler([this](const ui::Message& m) {
            texts << m.text;
            return answer_;
        });
    }
    ~Answers() { ui::setMessageHandler(previous_); }
    void answer(ui::Button a) { answer_ = a; }
    QStringList texts;

private:
    ui::Button answer_;
    ui::MessageHandler previous_;
};

// Runs `act` on the dialog of type T once it is shown modally by the next step.
template <class T>
void whenModal(std::function<void(T&)> act) {
    QTimer::singleShot(0, [act] {
        auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!d) {
            ADD_FAILURE() << "the expected dialog did not open";
            if (QWidget* w = QApplication::activeModalWidget()) {
                w->close();
            }
            return;
        }
        act(*d);
    });
}

}  // namespace melta::test
