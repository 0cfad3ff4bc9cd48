#pragma once
// A printer stand-in for tests: it claims the printers, resolution and paper it
// is given and keeps each printed page as a recorded picture.
#include "PrinterInterface.h"
#include <QList>
#include <QPainter>
#include <QPicture>

class RecordingPrinter : public PrinterInterface
{
public:
    QStringList printers{QStringLiteral("测试打印机")};
    QSize dpi{600, 600};
    QSize paper{4960, 7016};  // A4 at 600 dpi
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    bool refuseJob = false;
    QPrinter *native = nullptr; // for the print dialog, when set

    QList<QPicture> pages;   // of finished jobs, in order
    QStringList titles;      // one per job
    QStringList newJobs;     // the kinds of job set up, in order
    int jobs = 0;
    int ended = 0;

    QStringList Printers() const override { return printers; }
    QSize Resolution() const override { return dpi; }
    QSize PortraitPaperSize() const override { return paper; }
    void SetOrientation(QPageLayout::Orientation o) override { orientation = o; }
    QPageLayout::Orientation Orientation() const override { return orientation; }
    QPrinter *Native() override { return native; }
    void NewJob(const QString &title) override { newJobs << title; }

    QPainter *BeginDoc(const QString &title) override
    {
        if (refuseJob || m_painter.isActive())
            return nullptr;
        ++jobs;
        titles << title;
        m_current = QPicture();
        m_painter.begin(&m_current);
        return &m_painter;
    }
    bool NewPage() override
    {
        if (!m_painter.isActive())
            return false;
        m_painter.end();
        pages << m_current;
        m_current = QPicture();
        m_painter.begin(&m_current);
        return true;
    }
    bool EndDoc() override
    {
        if (!m_painter.isActive())
            return false;
        m_painter.end();
        pages << m_current;
        ++ended;
        return true;
    }

    // Installs itself for the lifetime of the test.
    struct Installed
    {
        explicit Installed(RecordingPrinter &p) { PrinterInterface::SetCurrent(&p); }
        ~Installed() { PrinterInterface::SetCurrent(nullptr); }
    };

private:
    QPicture m_current;
    QPainter m_painter;
};
