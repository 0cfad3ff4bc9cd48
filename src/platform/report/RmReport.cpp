#include "RmReport.h"
#include "RmError.h"
#include "RmLayout.h"
#include "RmPdfText.h"
#include "RmPreviewForm.h"
#include "RmTempTarget.h"
#include "RmXlsxExport.h"
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

void TRmReport::LoadFromFile(const QString &fileName)
{
    m_template = TRmTemplate::load(fileName);
}

void TRmReport::LoadFromData(const QByteArray &data)
{
    m_template = TRmTemplate::parse(data);
}

TRmObject *TRmReport::FindObject(const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    for (TRmPage &p : m_template.pages)
        for (TRmBand &b : p.bands)
            for (TRmObject &o : b.objects)
                if (o.kind == TRmObject::Kind::Memo && o.name.compare(name, Qt::CaseInsensitive) == 0)
                    return &o;
    return nullptr;
}

bool TRmReport::SetMemoText(const QString &name, const QString &text)
{
    TRmObject *memo = FindObject(name);
    if (!memo)
        return false;
    memo->text = TRmMemoText::literal(text);
    return true;
}

void TRmReport::DeletePage(int index)
{
    if (index >= 0 && index < m_template.pages.size())
        m_template.pages.removeAt(index);
}

QPageLayout TRmReport::FirstPageLayout() const
{
    if (m_paper)
        return *m_paper;
    const TRmPage page = m_template.pages.isEmpty() ? TRmPage() : m_template.pages.front();
    return QPageLayout(page.pageSize, page.orientation, page.margins / Rm::kUnitsPerMm, QPageLayout::Millimeter);
}

const TRmPrepared &TRmReport::PrepareReport()
{
    if (!loaded())
        throw ERmError(QStringLiteral("报表没有模板"));
    m_prepared = TRmPrepared();
    m_prepared = TRmLayout(m_template, m_data, m_formats, m_title, m_paper).run();
    return m_prepared;
}

void TRmReport::ShowPreparedReport(QWidget *parent)
{
    TRmPreviewForm preview(*this, parent);
    preview.setWindowModality(Qt::ApplicationModal);
    preview.exec();
}

void TRmReport::Draw(const TRmPrepared &prepared, QPagedPaintDevice &device, int first, int last, TRmPdfText *text)
{
    if (last < 0 || last >= prepared.pageCount())
        last = prepared.pageCount() - 1;
    first = std::max(0, first);
    if (first > last)
        return;
    auto layoutOf = [&](int i) {
        const TRmPreparedPage &p = prepared.pages[i];
        return QPageLayout(p.pageSize, p.orientation, QMarginsF(0, 0, 0, 0));
    };
    device.setPageLayout(layoutOf(first));
    QPainter painter;
    if (!painter.begin(&device))
        throw ERmError(QStringLiteral("无法开始打印"));
    for (int i = first; i <= last; ++i) {
        if (i > first) {
            device.setPageLayout(layoutOf(i));
            device.newPage();
        }
        painter.resetTransform();
        // The paint area starts at the paper's corner: margins are the template's.
        const QRect paint = device.pageLayout().paintRectPixels(device.logicalDpiX());
        painter.translate(-paint.topLeft());
        painter.scale(TRmPrepared::deviceScale(device.logicalDpiX()), TRmPrepared::deviceScale(device.logicalDpiY()));
        prepared.drawPage(painter, i, text);
    }
    painter.end();
}

void TRmReport::ExportPdf(const QString &fileName) const
{
    if (m_prepared.pageCount() == 0)
        throw ERmError(QStringLiteral("报表没有可输出的页"));
    TRmTempTarget target(fileName);
    TRmPdfText text;
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target.path());
        printer.setFullPage(true);
        printer.setDocName(m_title);
        printer.setCreator(QStringLiteral("Rezavuvir"));
        Draw(m_prepared, printer, 0, -1, &text);
    }
    text.fixFile(target.path());
    target.commit();
}

void TRmReport::ExportXlsx(const QString &fileName) const
{
    if (!loaded())
        throw ERmError(QStringLiteral("报表没有模板"));
    // The sheet needs the bands' values, not their layout: evaluated straight
    // from the template unless a row shows a page number.
    std::optional<std::vector<TRmSheetRow>> rows = TRmLayout(m_template, m_data, m_formats, m_title, m_paper).runSheet();
    if (!rows)
        rows = TRmLayout(m_template, m_data, m_formats, m_title, m_paper).run().sheetRows;
    TRmXlsxExport::Write(*rows, m_title, fileName);
}
