/*
 * Prints a run into one PDF file, written by a QPdfWriter set to 1440 dpi so that one device unit
 * is one twip. The first startJob() opens the file and begins the PagePainter; each later job only
 * starts a new page. Drawing and measuring are handed to PagePainter. endRun() ends painting,
 * frees the writer, then commits or discards the file, passing failures to fail().
 */
#include "platform/printing/PdfPrinter.h"

#include <QCoreApplication>
#include <QDir>
#include <QIODevice>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

namespace platform {

namespace {

// One device unit is one twip.
constexpr int Resolution = 1440;
constexpr double MarginPoints = 18; // 0.25 inch

QPageLayout::Orientation toPageOrientation(PrinterOrientation orientation)
{
    return orientation == PrinterOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

QPageLayout pageLayout(PrinterOrientation orientation)
{
    return QPageLayout(QPageSize(QPageSize::Letter), toPageOrientation(orientation),
                       QMarginsF(MarginPoints, MarginPoints, MarginPoints, MarginPoints), QPageLayout::Point);
}

QString cannotWrite(const QString &path)
{
    return QStringLiteral("Cannot write the PDF file %1.").arg(QDir::toNativeSeparators(path));
}

} // namespace

// m_settings is declared before m_file, so it copies `settings` before m_file moves from it;
// swapping those fields would copy a moved-from value.
PdfPrinter::PdfPrinter(PrintRunSettings settings)
    : m_settings(settings)
    , m_file(std::move(settings))
{
}

// Painting ends before the writer goes, and the writer goes before the file it writes into is
// discarded.
PdfPrinter::~PdfPrinter()
{
    m_painter.end();
    m_writer.reset();
    m_file.discard();
}

bool PdfPrinter::openFile()
{
    switch (m_file.open()) {
    case PdfFile::OpenResult::Cancelled:
        cancel();
        return false;
    case PdfFile::OpenResult::Failed:
        fail(m_file.errorDescription());
        return false;
    case PdfFile::OpenResult::Opened:
        break;
    }
    // The writer writes into the QSaveFile's temporary file, not into the final path.
    m_writer = std::make_unique<QPdfWriter>(m_file.device());
    m_writer->setResolution(Resolution);
    m_writer->setTitle(m_settings.documentName);
    m_writer->setCreator(QCoreApplication::applicationName());
    m_writer->setPageLayout(pageLayout(orientation()));
    if (!m_painter.begin(m_writer.get())) {
        fail(cannotWrite(m_file.path()));
        return false;
    }
    return true;
}

void PdfPrinter::startJob()
{
    // Every job of the run goes into the one file, from a page of its own.
    if (!m_writer) {
        // The first job draws on the writer's first page, so no newPage() here.
        openFile();
        return;
    }
    startNewPage();
}

qint32 PdfPrinter::drawTextLine(const QString &text, qint32 widthLimit)
{
    return m_painter.drawTextLine(*this, text, widthLimit);
}

void PdfPrinter::drawRectangleOutline(qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    m_painter.drawRectangleOutline(x1, y1, x2, y2);
}

qint32 PdfPrinter::measureText(const QString &text) const
{
    return printedTextWidth(*this, text);
}

qint32 PdfPrinter::printableWidth() const
{
    // Points times 20 gives twips: Letter portrait is 612 − 36 = 576 points, so 11520 twips;
    // landscape is 756 points, so 15120 twips.
    return qint32(pageLayout(orientation()).paintRect(QPageLayout::Point).width() * 20);
}

void PdfPrinter::startNewPage()
{
    // Each new page takes the orientation in force at that moment.
    m_writer->setPageOrientation(toPageOrientation(orientation()));
    if (!m_writer->newPage())
        fail(cannotWrite(m_file.path()));
}

void PdfPrinter::endJob()
{
    // The file is a run's whole output: a job ends with its last page.
}

void PdfPrinter::endRun(bool keepOutput)
{
    // No writer means no file was opened.
    if (!m_writer) {
        m_file.discard(); // nothing was printed, and no file chosen or made
        return;
    }
    // Ending the painter and freeing the writer finish the PDF before the file is committed.
    const bool ended = m_painter.end();
    m_writer.reset();
    if (!keepOutput) {
        m_file.discard();
        return;
    }
    if (!ended || !m_file.commit()) {
        // PdfFile's message, when it has one, names the system's reason.
        fail(m_file.errorDescription().isEmpty() ? cannotWrite(m_file.path()) : m_file.errorDescription());
        m_file.discard();
    }
}

} // namespace platform
