#pragma once

#include "platform/printing/PagePainter.h"
#include "platform/printing/PdfFile.h"
#include "platform/printing/Printer.h"

#include <memory>

class QPdfWriter;

namespace platform {

// Prints a whole run into one PDF file, page after page, each job starting
// on a new page. Pages are US Letter with 0.25 inch margins, the printable
// area of a common laser printer, so a label sheet printed from the file
// lands on the labels. The file is chosen when the first job starts.
class PdfPrinter : public Printer {
public:
    explicit PdfPrinter(PrintRunSettings settings);
    ~PdfPrinter() override;

    // Where the run went; empty until the first job chose the file.
    QString filePath() const { return m_file.path(); }
    bool sendsEachJob() const override { return false; }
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
    bool openFile();

    PrintRunSettings m_settings;
    PdfFile m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    PagePainter m_painter;
};

} // namespace platform
