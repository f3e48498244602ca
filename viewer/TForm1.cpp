#include "viewer/TForm1.h"

#include "platform/report/FrpFile.h"
#include "platform/report/Variables.h"
#include "platform/report/export/CsvExport.h"
#include "platform/report/export/HtmlExport.h"
#include "platform/report/export/PdfExport.h"
#include "platform/report/export/PictureExport.h"
#include "platform/report/export/RtfExport.h"
#include "platform/report/export/TextExport.h"
#include "platform/report/preview/PreviewWindow.h"
#include "platform/sys/Paths.h"
#include "viewer/MemoText.h"
#include "viewer/RtfAdvExport.h"
#include "viewer/TForm2.h"
#include "viewer/TMlFrBIFFExport.h"
#include "viewer/TMlFrBMPExport.h"
#include "viewer/TMlFrEMFExport.h"
#include "viewer/TMlFrExcelExport.h"
#include "viewer/TMlFrJPEGExport.h"
#include "viewer/ViewerMessages.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QToolBar>

namespace melta::viewer {

using report::Bgr;
using report::ObjectRef;

namespace {

constexpr Bgr kRed = 0x0000FF;  // the fill of a cell being edited in the report program

bool isHighlight(Bgr fill) {
    return fill == report::kYellow || fill == report::kAqua || fill == kRed;
}

const QString kShowError = QStringLiteral("Ошибка при выводе отчета на экран!");

}  // namespace

TForm1::TForm1(DesktopOpener* opener) {
    // The engine's text, table, page and PNG filters; the viewer's own pictures in place of
    // the engine's bitmap, JPEG and vector ones.
    registry_.add(std::make_unique<report::TextExport>());
    registry_.add(std::make_unique<report::CsvExport>());
    registry_.add(std::make_unique<report::HtmlExport>());
    registry_.add(std::make_unique<report::RtfExport>());
    registry_.add(std::make_unique<report::PdfExport>());
    registry_.add(std::make_unique<report::PictureExport>(report::PictureExport::Png));
    registry_.add(std::make_unique<TMlFrEMFExport>(opener));
    registry_.add(std::make_unique<TMlFrBMPExport>(opener));
    registry_.add(std::make_unique<TMlFrJPEGExport>(opener));
    auto biff = std::make_unique<TMlFrBIFFExport>(opener);
    biff_ = biff.get();
    // The choices the viewer's form keeps for the workbook filter.
    biff_->showDialog = false;
    biff_->CreateNewSheet = true;
    biff_->ConvertToNumber = true;
    biff_->SaveTextCellFormat = true;
    biff_->SaveFont = true;
    biff_->SaveFrame = true;
    biff_->SaveFill = false;
    biff_->SaveFormat = true;
    biff_->MergeCell = true;
    biff_->OpenExcel = true;
    registry_.add(std::move(biff));
    registry_.add(std::make_unique<TMlFrExcelExport>(opener));
    auto rtf = std::make_unique<RtfAdvExport>(opener);
    rtfAdv_ = rtf.get();
    registry_.add(std::move(rtf));
}

TForm1::~TForm1() = default;

void TForm1::prepareRun(const ViewerCommandLine& commandLine) {
    settings_ = ViewerSettings::read();
    rtfAdv_->showDialog = settings_.propExport;
    biff_->showDialog = settings_.propExport;
    tableY_ = ValueTable(commandLine.yFolder, commandLine.yTable);
    tableB_ = ValueTable(commandLine.bFolder, commandLine.bTable);
    createPreview();
}

void TForm1::createPreview() {
    preview_ = std::make_unique<report::PreviewWindow>(&report_);
    preview_->setExportRegistry(&registry_);
    // The viewer has no help of its own.
    preview_->setButtons(report::PreviewWindow::kAllButtons & ~report::PreviewWindow::kHelp);
    preview_->addButton(
        QStringLiteral("Excel"), [this] { XlsButtonClick(); },
        QStringLiteral("Открыть отчет в электронной таблице"));
    preview_->addButton(
        QStringLiteral("Word"), [this] { WordButtonClick(); },
        QStringLiteral("Открыть отчет в текстовом редакторе"));
    preview_->onObjectClick = [this](ObjectRef view) { frReport2ObjectClick(view); };
    preview_->onPrint = [this] { frReport2PrintReport(); };
    // Wide enough for the whole toolbar, the added buttons included.
    if (auto* toolbar = preview_->findChild<QToolBar*>()) {
        preview_->resize(qMax(preview_->width(), toolbar->sizeHint().width()), preview_->height());
    }
}

bool TForm1::loadReport(const QString& fileName) {
    const QString path = ViewerCommandLine{fileName, {}, {}, {}, {}}.reportPath();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        errorBox(nullptr, QStringLiteral("Нет файла ") + fileName);
        return false;
    }
    QString error;
    if (!report::FrpFile::load(path, &report_, &error)) {
        errorBox(nullptr, kShowError + QLatin1Char('\n') + error);
        return false;
    }
    if (preview_) {
        preview_->firstPage();
    }
    return true;
}

bool TForm1::OpenAndShowReport(const QString& fileName, const QString& yFolder,
                               const QString& yTable, const QString& bFolder,
                               const QString& bTable) {
    try {
        prepareRun(ViewerCommandLine{fileName, yFolder, yTable, bFolder, bTable});
        if (!loadReport(fileName)) {
            failed_ = true;
            return false;
        }
        if (onPreviewShown) {
            QTimer::singleShot(0, preview_.get(), [this] { onPreviewShown(*this); });
        }
        preview_->exec();
    } catch (...) {
        failed_ = true;
        errorBox(nullptr, kShowError);
    }
    return false;
}

void TForm1::frReport2ObjectClick(const ObjectRef& view) {
    const report::ReportObject* cell = report_.object(view);
    if (!cell || !cell->isEditableCell() || !preview_) {
        return;
    }
    const QString name = cell->name;
    const Bgr fill = cell->fill;
    if (preview_->currentPage() != view.page) {
        preview_->setCurrentPage(view.page);
    }
    TForm2 editor(preview_.get());
    if (!editor.placeOver(*preview_, view)) {
        informationBox(preview_.get(),
                       QStringLiteral("При таком размере окна редактирование недопустимо."));
        return;
    }
    editor.showCell(*cell, preview_->zoom());
    if (editor.exec() != QDialog::Accepted) {
        return;
    }
    const QString value = editor.value();
    SetMemoTextInPages(value, preview_.get(), view, preview_->currentPage(), report_);
    report::Variables::global().set(name, value);
    const ValueTable& table = fill == report::kYellow ? tableY_ : tableB_;
    if (!WriteBackValue(table, name, value)) {
        errorBox(preview_.get(), QStringLiteral("Ошибка записи в таблицу."));
    }
}

void TForm1::frReport2PrintReport() {
    ClearHighlightFills();
    if (preview_) {
        preview_->print();
    }
}

void TForm1::ClearHighlightFills() {
    for (int p = 0; p < report_.pageCount(); ++p) {
        const auto& objects = report_.pages[p].objects;
        for (int i = 0; i < objects.size(); ++i) {
            if (isHighlight(objects[i].fill)) {
                SetFillInPages(report::kNoColor, nullptr, ObjectRef{p, i}, p, report_);
            }
        }
    }
    if (preview_) {
        preview_->refresh();
    }
}

void TForm1::XlsButtonClick() {
    ExportIntoTmp(QStringLiteral("Excel BIFF"), QStringLiteral("frExcel"));
}

void TForm1::WordButtonClick() {
    ExportIntoTmp(QStringLiteral("Файл Rich text улучшеный"), QStringLiteral("frWord"));
}

void TForm1::ExportIntoTmp(const QString& description, const QString& baseName) {
    if (!preview_ || report_.pageCount() == 0) {
        return;
    }
    report::ExportFilter* filter = registry_.findByDescription(description);
    if (!filter) {
        return;
    }
    const QString folder = sys::resolvePath(QStringLiteral("TMP\\"));
    if (!QDir().mkpath(folder)) {
        errorBox(preview_.get(), QStringLiteral("Не удалось создать папку ") + folder);
        return;
    }
    preview_->exportWith(filter, QDir(folder).filePath(baseName + filter->extension()));
    preview_->refresh();
}

}  // namespace melta::viewer
