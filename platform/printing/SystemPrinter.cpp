/*
 * Prints through a fresh QPrinter for each job. startJob() makes the device from the factory and
 * opens the PagePainter on it, drawing goes through the painter, and endJob() ends the painter and
 * drops the device. Every path that gives up calls abortJob(), so an unfinished job is aborted
 * rather than sent, including at destruction.
 */
#include "platform/printing/SystemPrinter.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace platform {

namespace {

std::unique_ptr<QPrinter> defaultPrinterDevice()
{
    return std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
}

} // namespace

SystemPrinter::SystemPrinter(PrintRunSettings settings, DeviceFactory makeDevice)
    : m_settings(std::move(settings))
    , m_makeDevice(makeDevice ? std::move(makeDevice) : DeviceFactory(defaultPrinterDevice))
{
}

SystemPrinter::~SystemPrinter()
{
    // A job still open here was never ended, so it is aborted instead of sent.
    abortJob();
}

bool SystemPrinter::isAvailable()
{
    return !QPrinterInfo::defaultPrinter().isNull();
}

QString SystemPrinter::refusedDescription() const
{
    const QString name = m_device ? m_device->printerName() : QString();
    return name.isEmpty() ? QStringLiteral("The printer did not accept the print job.")
                          : QStringLiteral("The printer %1 did not accept the print job.").arg(name);
}

void SystemPrinter::applyOrientation()
{
    m_device->setPageOrientation(orientation() == PrinterOrientation::Landscape ? QPageLayout::Landscape
                                                                                : QPageLayout::Portrait);
}

void SystemPrinter::startJob()
{
    m_device = m_makeDevice();
    // A device that is missing or not valid leaves nothing behind, so a later abortJob() does
    // nothing.
    if (!m_device || !m_device->isValid()) {
        m_device.reset();
        fail(QStringLiteral("No printer is available."));
        return;
    }
    m_device->setDocName(m_settings.documentName);
    // Not full page: the origin is the corner of the printable area, as positions expect.
    m_device->setFullPage(false);
    applyOrientation();
    if (!m_painter.begin(m_device.get())) {
        fail(refusedDescription());
        m_device.reset();
    }
}

qint32 SystemPrinter::drawTextLine(const QString &text, qint32 widthLimit)
{
    return m_painter.drawTextLine(*this, text, widthLimit);
}

void SystemPrinter::drawRectangleOutline(qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    m_painter.drawRectangleOutline(x1, y1, x2, y2);
}

qint32 SystemPrinter::measureText(const QString &text) const
{
    return printedTextWidth(*this, text);
}

qint32 SystemPrinter::printableWidth() const
{
    // Before a job there is no device yet: one is made only to read the
    // printer's page.
    std::unique_ptr<QPrinter> probe;
    const QPrinter *device = m_device.get();
    if (!device) {
        probe = m_makeDevice();
        device = probe.get();
    }
    if (!device || !device->isValid())
        return 0;
    QPageLayout layout = device->pageLayout();
    layout.setOrientation(orientation() == PrinterOrientation::Landscape ? QPageLayout::Landscape
                                                                         : QPageLayout::Portrait);
    // Points to twips: a printable area 576 points wide gives 11520.
    return qint32(layout.paintRect(QPageLayout::Point).width() * 20);
}

void SystemPrinter::startNewPage()
{
    applyOrientation();
    if (!m_device->newPage()) {
        fail(refusedDescription());
        // Drops the device so that no partial job can be ended or sent later.
        abortJob();
    }
}

void SystemPrinter::endJob()
{
    // A device in the Error state counts as refused even when the painter ended.
    const bool sent = m_painter.end() && m_device->printerState() != QPrinter::Error;
    if (!sent)
        fail(refusedDescription());
    // Dropped either way; the next job makes a new device.
    m_device.reset();
}

void SystemPrinter::endRun(bool keepOutput)
{
    // Printer::finishRun() has sent an open job already when the run is
    // kept; what is still open now is unfinished.
    Q_UNUSED(keepOutput);
    abortJob();
}

void SystemPrinter::abortJob()
{
    if (!m_device)
        return;
    m_device->abort();
    m_painter.end();
    m_device.reset();
}

} // namespace platform
