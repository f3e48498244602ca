/*
 * Sets up where each table of the reports lies, how it is opened and which index files go with it,
 * without opening any of them. Two tables get a callback that runs before opening, for what can
 * only be settled then. Moves through the spis methods position the table first and then pass its
 * record number to onSpisScroll. The destructor closes all the tables through closeAll.
 */
#include "reports/frame/TDModOtch.h"

#include "calclib/Ml04_Dll.h"
#include "core/CommVar.h"
#include "platform/sys/Paths.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/XbaseError.h"

#include <QDir>
#include <QFileInfo>

namespace melta {
namespace {

// For an index that is used when its file is there; it carries no key expression, so it cannot be
// built from here.
IndexFileSpec present(const QString& file, const QString& folder = {}) {
    return {file, {}, false, IndexBuild::AttachIfPresent, folder};
}

// For an index that can be created when its file is missing, which is why the key expression must
// be given.
IndexFileSpec built(const QString& file, const QString& key, const QString& folder = {}) {
    return {file, key, true, IndexBuild::BuildWhenMissing, folder};
}

void place(TableComponent& c, const QString& folder, const QString& file, bool readOnly) {
    c.setFolder(folder);
    c.setFileName(file);
    c.setOpenMode(readOnly ? xbase::OpenMode::ReadOnly : xbase::OpenMode::Shared);
}

// The classifier's region rows: KLADR.DBF beside a full classifier, else K_TOWN.DBF.
void placeRegions(TableComponent& c) {
    // Without an INI object the default path is used, the same one as for a missing setting.
    const QString kladr =
        ProgIni ? ProgIni->readString(QStringLiteral("Main"), QStringLiteral("sPathKLADR"),
                                      QStringLiteral("KLADR\\kladr.dbf"))
                : QStringLiteral("KLADR\\kladr.dbf");
    if (::IsKladr()) {
        // Only the folder part of the setting counts: "KLADR\kladr.dbf" has its last separator at
        // 5, so the first 6 characters, "KLADR\", are kept. A bare file name gives an empty
        // folder. Both kinds of slash are accepted.
        const qsizetype cut =
            std::max(kladr.lastIndexOf(QLatin1Char('\\')), kladr.lastIndexOf(QLatin1Char('/')));
        place(c, cut >= 0 ? kladr.left(cut + 1) : QString(), QStringLiteral("KLADR.DBF"), true);
    } else {
        place(c, QStringLiteral("kladr\\"), QStringLiteral("K_TOWN.DBF"), true);
    }
    c.setIndexFiles({present(QStringLiteral("k_region.ntx"), QStringLiteral("kladr\\"))});
}

}  // namespace

TDModOtch::TDModOtch() {
    // Must come first: the folder check and the tables of the year below all read sPathWorkGod.
    SetPathWorkGod();
    const QString yearFolder = sys::resolvePath(sPathWorkGod);
    if (!QFileInfo(yearFolder).isDir() && !QDir().mkdir(yearFolder)) {
        throw xbase::XbaseError(QStringLiteral("Не могу создать папку ") + yearFolder);
    }
    place(ApTSpis, sPathWorkGod, QStringLiteral("SPIS.DBF"), true);
    ApTSpis.setIndexFiles(
        {present(QStringLiteral("spis_fio.ntx")), present(QStringLiteral("spis_otf.ntx"))});
    place(ApTPri_74, QStringLiteral("work\\"), QStringLiteral("PRIL74.DBF"), false);
    place(ApTFirma, QStringLiteral("tabl\\"), QStringLiteral("FIRMA.DBF"), true);
    place(ApTShop, QStringLiteral("tabl\\"), QStringLiteral("SHOP.DBF"), false);
    ApTShop.setIndexFiles({present(QStringLiteral("shop.ntx"))});
    place(ApTKatPF, QStringLiteral("tabl\\"), QStringLiteral("KAT_PF.DBF"), true);
    place(ApTTerr, QStringLiteral("tabl\\"), QStringLiteral("TERR.DBF"), true);
    place(ApTState, QStringLiteral("tabl\\"), QStringLiteral("STATE.DBF"), true);
    ApTState.setIndexFiles({present(QStringLiteral("state.ntx"))});
    // The choice is put off until opening, so it follows the setting and the classifier found at
    // that moment.
    ApTK_regKW.setBeforeOpen([](TableComponent& c) { placeRegions(c); });
    place(taAnk, QStringLiteral("ank\\"), QStringLiteral("Ank.DBF"), false);
    taAnk.setIndexFiles({built(QStringLiteral("Ank.ntx"), QStringLiteral("UNIC"))});
    // The callback only reports the missing file with its full path; it returns nothing that could
    // stop the opening.
    taAnk.setBeforeOpen([](TableComponent& c) {
        if (!c.fileExists()) {
            ui::error(QStringLiteral("Отсутствует файл ") + sys::resolvePath(c.folder()) +
                      c.fileName());
        }
    });
    place(ApTDocs, QStringLiteral("ank\\"), QStringLiteral("DOCUM.DBF"), true);
    ApTDocs.setIndexFiles({built(QStringLiteral("doc.ntx"), QStringLiteral("KOD"))});
    place(ApTSzvk, QStringLiteral("work\\"), QStringLiteral("RAB.DBF"), false);
    ApTSzvk.setIndexFiles({present(QStringLiteral("rab.ntx"))});
    place(ApTSzvkStaj, QStringLiteral("work\\"), QStringLiteral("STAJ.DBF"), false);
    ApTSzvkStaj.setIndexFiles({present(QStringLiteral("staj_k.ntx"))});
    place(ApTInval, sPathWorkGod, QStringLiteral("INVAL.DBF"), true);
    ApTInval.setIndexFiles({present(QStringLiteral("Inval.ntx"))});
    onSpisScroll = [](int recNo) { return ::SpisGoTo(recNo); };
}

TDModOtch::~TDModOtch() {
    closeAll();
}

// The list is written out by hand, so a table added to the class must be added here too. Tables
// that were never opened are closed as well.
void TDModOtch::closeAll() {
    for (TableComponent* c :
         {&ApTSpis, &ApTPri_74, &ApTFirma, &ApTShop, &ApTKatPF, &ApTTerr, &ApTState, &ApTK_regKW,
          &taAnk, &ApTDocs, &ApTSzvk, &ApTSzvkStaj, &ApTInval}) {
        c->close();
    }
}

// At the end of the table nobody is selected: the result is true and lastSelectOk_ keeps its
// former value. After a failed selection followed by a step past the last record, the step returns
// true while lastSelectOk() is still false. A loop must therefore test eof() on the table itself,
// not the result.
bool TDModOtch::scrolled() {
    xbase::Table& t = ApTSpis.table();
    if (t.eof() || !onSpisScroll) {
        return true;
    }
    lastSelectOk_ = onSpisScroll(static_cast<int>(t.recNo()));
    return lastSelectOk_;
}

bool TDModOtch::spisFirst() {
    ApTSpis.table().first();
    return scrolled();
}

bool TDModOtch::spisNext() {
    ApTSpis.table().skip();
    return scrolled();
}

bool TDModOtch::spisGoTo(int recNo) {
    ApTSpis.table().goTo(static_cast<std::uint32_t>(recNo));
    return scrolled();
}

}  // namespace melta
