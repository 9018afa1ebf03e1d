#pragma once

#include "platform/printing/PagePainter.h"
#include "platform/printing/PrintRunSettings.h"
#include "platform/printing/Printer.h"

#include <functional>
#include <memory>

class QPrinter;

namespace platform {

// Prints on the system's default printer (through CUPS on Linux), each job
// a print job of its own. Positions count from the corner of the printer's
// own printable area.
class SystemPrinter : public Printer {
public:
    // Makes the device of one job; tests give a printer that writes a file.
    using DeviceFactory = std::function<std::unique_ptr<QPrinter>()>;

    explicit SystemPrinter(PrintRunSettings settings, DeviceFactory makeDevice = {});
    ~SystemPrinter() override;

    // Whether the system has a default printer to print on.
    static bool isAvailable();

    qint32 printableWidth() const override;

protected:
    void startJob() override;
    qint32 drawTextLine(const QString &text, qint32 widthLimit) override;
    void drawRectangleOutline(qint32 x1, qint32 y1, qint32 x2, qint32 y2) override;
    qint32 measureText(const QString &text) const override;
    void startNewPage() override;
    void endJob() override;
    void endRun(bool keepOutput) override;

private:
    void applyOrientation();
    void abortJob();
    QString refusedDescription() const;

    PrintRunSettings m_settings;
    DeviceFactory m_makeDevice;
    std::unique_ptr<QPrinter> m_device;
    PagePainter m_painter;
};

} // namespace platform
