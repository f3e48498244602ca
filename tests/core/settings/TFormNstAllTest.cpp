// The settings dialog over a fresh installation: what it shows, what "Сохранить" writes and
// in which order, and that "Не сохранять" leaves MELTA.INI alone.
#include "core/CommVar.h"
#include "core/SpisDModule.h"
#include "core/forms/BookCombo.h"
#include "core/forms/TFormNstAll.h"
#include "demo/InstallationWriter.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Paths.h"
#include "platform/ui/MessageBox.h"
#include "support/Application.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace melta;

namespace {

// An installation with its books and scales; MELTA.INI holds only what the case writes.
class Installation {
public:
    // Globals left by an earlier case are dropped first. Then the books and scales are written,
    // MELTA.INI is rebuilt from the given pairs alone, the settings are opened over it and the
    // data module is made last. With no pairs the dialog has nothing but the program's own
    // defaults to show.
    explicit Installation(const QList<std::pair<QString, QString>>& main = {}) {
        test::application();
        SpisDModule.reset();
        ResetCommVar();
        demo::InstallationWriter writer(dir.path(), {2004, 2005});
        writer.writeAll();
        QFile::remove(iniPath());
        {
            // The inner scope ends this IniFile before OpenProgramSettings opens the same path, so
            // the program starts from what the case wrote.
            ini::IniFile ini(iniPath());
            for (const auto& [key, value] : main) {
                ini.writeString(QStringLiteral("Main"), key, value);
            }
        }
        OpenProgramSettings(dir.path());
        module = std::make_unique<TSpisDModule>();
    }
    // The module goes before the common variables are reset. The folder outlives both, because
    // members are destroyed after this body has run.
    ~Installation() {
        module.reset();
        ResetCommVar();
    }
    QString iniPath() const { return QDir(dir.path()).filePath(QStringLiteral("MELTA.INI")); }
    // Raw bytes let a case notice any change to the file, even one of order or spacing that
    // reading by key would hide.
    QByteArray iniBytes() const {
        QFile f(iniPath());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // The keys of a section in the order the file holds them.
    QStringList keysOf(const QString& section) const {
        QStringList keys;
        // Each section header switches this flag on or off, so lines count only between the wanted
        // header and the next one. Trimming removes a trailing carriage return, and the key is the
        // text before the first "=": "OtchGod=7" gives "OtchGod".
        bool in = false;
        for (const QByteArray& raw : iniBytes().split('\n')) {
            const QString line = QString::fromLatin1(raw).trimmed();
            if (line.startsWith(QLatin1Char('['))) {
                in = line.compare(QLatin1Char('[') + section + QLatin1Char(']'),
                                  Qt::CaseInsensitive) == 0;
            } else if (in && line.contains(QLatin1Char('='))) {
                keys << line.section(QLatin1Char('='), 0, 0);
            }
        }
        return keys;
    }
    // Declared before the module, so it is destroyed after it: members die in reverse order, and
    // the folder is deleted with this object.
    QTemporaryDir dir;
    std::unique_ptr<TSpisDModule> module;
};

// Answers message boxes with one fixed button and keeps their texts for as long as the object
// lives, then puts the former handler back. The handler captures this object's address, so the
// object has to stay where it was made.
class Answers {
public:
    explicit Answers(ui::Button a = ui::Ok) {
        previous_ = ui::setMessageHandler([this, a](const ui::Message& m) {
            texts << m.text;
            return a;
        });
    }
    ~Answers() { ui::setMessageHandler(previous_); }
    QStringList texts;

private:
    ui::MessageHandler previous_;
};

}  // namespace

TEST(TFormNstAll, FreshSettingsShowTheDefaults) {
    Installation inst;
    TFormNstAll form(*inst.module);
    EXPECT_EQ(form.RadioGroupYear->checkedButton()->text(), "2004");
    EXPECT_EQ(form.SpinOtst->value(), 10);
    EXPECT_EQ(form.SpinNalog13->value(), 13);
    EXPECT_EQ(form.SpinDividNalog->value(), 6);
    EXPECT_EQ(form.SpinNerezNalog->value(), 30);
    EXPECT_EQ(form.SpinNalog35->value(), 35);
    EXPECT_EQ(form.SpinDoxodLgot->value(), 20000);
    EXPECT_EQ(form.SpinDoxLgotChild->value(), 40000);
    EXPECT_DOUBLE_EQ(form.SpinTTravm->value(), 0.2);
    EXPECT_TRUE(form.CheckAutoNDFL->isChecked());
    EXPECT_FALSE(form.CheckAutoESN->isChecked());
    EXPECT_TRUE(form.CheckSign->isChecked());
    EXPECT_EQ(form.DirEditPathGNI->text(), "A:\\");
    EXPECT_EQ(form.DirEditPathPostBox->text(), sPathProg + "POST_BOX\\");
    EXPECT_EQ(form.CBoxPathFileKladr->currentText(), sPathProg + "KLADR\\kladr.dbf");
    EXPECT_EQ(form.CBoxPathCheckPSN->currentText(), sPathProg + "CHECKPSN\\checkpsn.exe");
    // No reduction is chosen, yet the list is filled: an empty key has to differ from an empty
    // book.
    EXPECT_EQ(form.LookupLgotESN->key(), "");
    EXPECT_GT(form.LookupLgotESN->rowCount(), 0);
}

TEST(TFormNstAll, DividendRateFollowsTheYearDigit) {
    // The digit counts years from 1998: 6 is 2004, 7 is 2005 and 2 is 2000. Of these three only
    // 2005 has the rate 9. Each round builds its own installation, since the digit has to be in
    // MELTA.INI before the settings are opened.
    for (const auto& [otchGod, rate] : {std::pair{6, 6}, std::pair{7, 9}, std::pair{2, 6}}) {
        Installation inst({{"OtchGod", QString::number(otchGod)}});
        TFormNstAll form(*inst.module);
        EXPECT_EQ(form.SpinDividNalog->value(), rate) << otchGod;
        EXPECT_EQ(form.RadioGroupYear->checkedId(), otchGod);
    }
}

// Years up to the last with scales: the built-in ones, and a later year folder holding one.
TEST(TFormNstAll, YearsReachTheLastScale) {
    Installation inst;
    EXPECT_GE(LastScaleYear(sPathProg), 2005);
    {
        TFormNstAll form(*inst.module);
        // The count includes both ends and starts at 1998: a last year of 2005 gives 2005 - 1997 =
        // 8 buttons.
        EXPECT_EQ(form.yearCount(), LastScaleYear(sPathProg) - 1997);
    }
    const QString later = sys::resolvePath(sPathProg, QStringLiteral("work\\YEAR2009\\TESN.DBF"));
    QDir().mkpath(QFileInfo(later).absolutePath());
    // The temporary QFile creates an empty file and closes it at the end of the statement. The
    // presence of the file is enough for the year to count, as nothing is written into it.
    QFile(later).open(QIODevice::WriteOnly);
    EXPECT_EQ(LastScaleYear(sPathProg), 2009);
    TFormNstAll form(*inst.module);
    EXPECT_EQ(form.RadioGroupYear->buttons().last()->text(), "2009");
}

TEST(TFormNstAll, SaveWritesEveryKeyInItsOrder) {
    Installation inst;
    TFormNstAll form(*inst.module);
    // Button ids are the year digits, so 7 picks 2005.
    form.RadioGroupYear->button(7)->setChecked(true);
    form.SpinOtst->setValue(12);
    form.SpinDividNalog->setValue(9);
    form.CheckAutoESN->setChecked(true);
    form.SpinTTravm->setValue(0.3);  // 3, not 2: the tenths are rounded, not cut
    form.CBoxPathCheckPSN->setEditText("/opt/pfr/checkpsn");
    form.ButtonSaveClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);

    // The expected order comes from the settings read back and from NstAllWrites, so this case
    // compares the file with the list, while WriteOrderOfTheKeys pins the list itself. Keys of
    // other sections are left out here; iTTravm is looked for under [FSS] below.
    QStringList expected;
    const NstAllSettings written = ReadNstAll(*ProgIni, sPathProg);
    for (const SettingWrite& w : NstAllWrites(written)) {
        if (w.section == "Main") {
            expected << w.key;
        }
    }
    // A fresh file: [Main] gets its keys in the order they are written (OtchGod was put
    // there at the start of the program).
    expected.removeAll("OtchGod");
    // A key already in the file keeps its place when it is written again, so OtchGod stays first
    // although the list has it fifth.
    expected.prepend("OtchGod");
    EXPECT_EQ(inst.keysOf("Main"), expected);
    EXPECT_EQ(inst.keysOf("FSS"), QStringList{"iTTravm"});
    EXPECT_EQ(written.OtchGod, 7);
    EXPECT_EQ(written.Otst, 12);
    // Saving also updates the running program's variable, not just the file.
    EXPECT_EQ(iOtstup, 12);
    EXPECT_TRUE(written.bAutoESN);
    EXPECT_EQ(written.iTTravm, 3);
    EXPECT_EQ(written.sPathCheckPSN, "/opt/pfr/checkpsn");
    EXPECT_EQ(written.sPathSORT, sPathProg);
}

TEST(TFormNstAll, WriteOrderOfTheKeys) {
    QStringList keys;
    for (const SettingWrite& w : NstAllWrites({})) {
        keys << w.key;
    }
    // Spelled out by hand, so a key moved, added or lost in NstAllWrites fails here even if the
    // file still agrees with the list.
    EXPECT_EQ(
        keys,
        (QStringList{"sPathGNI",     "sPathPostBox",  "bAutoNDFL",   "bAutoESN",      "OtchGod",
                     "Otst",         "NerezNalog",    "DividNalog",  "13Nalog",       "DoxodLgot",
                     "DoxLgotChild", "sPathSORT",     "sPathKLADR",  "sPathCheckPSN", "35Nalog",
                     "bAutoStaj",    "iAdrPFasFile",  "sKodLgotESN", "sPathSoftOut",  "bVeriHouse",
                     "bFRView",      "bFRViewReestr", "bPropExport", "iTTravm",       "bSign"}));
}

TEST(TFormNstAll, NotSavingChangesNothing) {
    Installation inst;
    // Taken after the settings were opened but before the form exists, so a write made while the
    // form is being built would fail the case too.
    const QByteArray before = inst.iniBytes();
    TFormNstAll form(*inst.module);
    form.SpinOtst->setValue(40);
    form.CheckAutoNDFL->setChecked(false);
    form.CBoxPathCheckPSN->setEditText("/elsewhere/checkpsn");
    // The chooser is static and shared by all forms of the class. It is replaced so that no file
    // dialog waits for a user, and cleared right after the click so that later cases don't get
    // this answer.
    TFormNstAll::setFileChooser(
        [](const QString&, const QString&, const QString&) { return QString("/x/checkpsn"); });
    form.ButtonFileCheckPSNClick();
    TFormNstAll::setFileChooser({});
    EXPECT_EQ(form.CBoxPathCheckPSN->currentText(), "/x/checkpsn");
    form.ButtonNoSaveClick();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(inst.iniBytes(), before);
}

TEST(TFormNstAll, AMissingClassifierRestoresThePath) {
    Installation inst;
    TFormNstAll form(*inst.module);
    const QString old = form.CBoxPathFileKladr->currentText();
    // Has to be in place before the click, so that the message gets its answer here.
    Answers answers;
    form.CBoxPathFileKladrClick(inst.dir.filePath("nowhere/kladr.dbf"));
    EXPECT_EQ(answers.texts, QStringList{"НЕ обнаружен справочник KLADR. Или обнаруженный "
                                         "справочник старой версии."});
    EXPECT_EQ(form.CBoxPathFileKladr->currentText(), old);
    // The default "none" would come back if the key were absent, so the old path must stand in the
    // file as well as in the box, without the save button being pressed.
    EXPECT_EQ(ProgIni->readString("Main", "sPathKLADR", "none"), old);
}
