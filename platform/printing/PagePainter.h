#pragma once

#include "platform/printing/PrintHeap.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <optional>

class QPaintDevice;

namespace platform {

class Printer;

// Paints the printer object's output on a page device (a system printer or
// a PDF writer) whose painting origin is the top-left corner of its
// printable area, turning twips into the device's units.
// The width of `text` in the printer's current font, in twips, as a page
// device prints it; it needs no device.
qint32 printedTextWidth(const Printer &state, const QString &text);

class PagePainter {
public:
    bool begin(QPaintDevice *device);
    bool end();
    bool isActive() const { return m_painter.isActive(); }

    // The line with the printer's current position, font and style;
    // returns the font's line height in twips. A limit above 0 cuts the
    // line to that many twips, ending it in an ellipsis.
    qint32 drawTextLine(const Printer &state, const QString &text, qint32 widthLimit);
    void drawRectangleOutline(qint32 x1, qint32 y1, qint32 x2, qint32 y2);

private:
    void useFontOf(const Printer &state);
    double toDevice(qint32 twips) const { return twips * m_deviceUnitsPerTwip; }

    PrintHeap m_heap; // for as long as the printer of the run lives
    QPainter m_painter;
    QPaintDevice *m_device = nullptr;
    double m_deviceUnitsPerTwip = 1;

    struct FontKey {
        QString name;
        double size = 0;
        bool bold = false;
        bool italic = false;
        bool operator==(const FontKey &) const = default;
    };
    // The font in use and its measures, rebuilt only when the state's
    // font changes: layouts set the font before every line.
    FontKey m_fontKey;
    std::optional<QFontMetricsF> m_metrics;
};

} // namespace platform
