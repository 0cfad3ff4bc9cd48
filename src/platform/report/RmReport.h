#pragma once
#include "RmDataSet.h"
#include "RmFormats.h"
#include "RmPrepared.h"
#include "RmTemplate.h"
#include <QHash>
#include <QPageLayout>
#include <QString>
#include <optional>

class QPagedPaintDevice;
class TRmPdfText;
class QWidget;

// A report: a template loaded from a file, datasets attached by the names its
// bands use, memos set by name, then prepared into pages that are drawn on any
// paged device, saved as PDF or as an Excel sheet.
class TRmReport
{
public:
    // Reads a template; the report keeps the last good one when this throws ERmError.
    void LoadFromFile(const QString &fileName);
    void LoadFromData(const QByteArray &data);
    bool loaded() const { return !m_template.pages.isEmpty(); }

    void SetTitle(const QString &title) { m_title = title; }
    const QString &Title() const { return m_title; }

    // The memo of that name, or nullptr.
    TRmObject *FindObject(const QString &name);
    // Sets the memo's text as it stands (no bracketed values); false when there is none.
    bool SetMemoText(const QString &name, const QString &text);

    // Datasets by name; the report refers to them until they are replaced.
    void AttachDataSet(const QString &name, const TRmDataSet &data) { m_data.insert(name, data); }
    TRmFormats &Formats() { return m_formats; }

    int PageCount() const { return static_cast<int>(m_template.pages.size()); }
    // Removes a page of the loaded template; an index outside the pages does nothing.
    void DeletePage(int index);

    // Paper, orientation and margins for every page in place of the template's.
    void SetPageLayout(const std::optional<QPageLayout> &layout) { m_paper = layout; }
    const std::optional<QPageLayout> &PageLayoutOverride() const { return m_paper; }
    // The paper of the first template page (or the override), for page setup.
    QPageLayout FirstPageLayout() const;

    // Lays the report out; throws ERmError. The result stays until the next call.
    const TRmPrepared &PrepareReport();
    const TRmPrepared &Prepared() const { return m_prepared; }

    // Shows the report as last prepared.
    void ShowPreparedReport(QWidget *parent = nullptr);

    // Draws the prepared pages first..last (0-based, inclusive; -1: the last),
    // the text through `text` when given.
    static void Draw(const TRmPrepared &prepared, QPagedPaintDevice &device, int first = 0, int last = -1,
                     TRmPdfText *text = nullptr);
    // The prepared report as a PDF file, through the printer's PDF output,
    // its text layer holding the text the pages show.
    void ExportPdf(const QString &fileName) const;
    // The report as one Excel sheet, its bands evaluated from the template and
    // datasets as they stand (no page layout is needed).
    void ExportXlsx(const QString &fileName) const;

private:
    TRmTemplate m_template;
    QString m_title;
    QHash<QString, TRmDataSet> m_data;
    TRmFormats m_formats;
    std::optional<QPageLayout> m_paper;
    TRmPrepared m_prepared;
};
