#include "platform/printing/PagePainter.h"

#include "platform/printing/Printer.h"

#include <QImage>
#include <QPaintDevice>
#include <QPen>
#include <cmath>

namespace platform {

namespace {
constexpr double TwipsPerInch = 1440;
// The width of drawn lines: one dot of a common 600 dpi printer.
constexpr double LineWidthTwips = TwipsPerInch / 600;
QFont fontOf(const Printer &state)
{
    QFont font(state.fontName());
    // A name the system lacks falls back to a font that is there: the
    // printout never stops over a font.
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(state.fontSize() > 0 ? state.fontSize() : 10);
    font.setBold(state.fontBold());
    font.setItalic(state.fontItalic());
    return font;
}

// A device of one dot per twip, on which measures come out in twips. Text
// is laid out unhinted at such a resolution, as on a printer's page.
const QImage &twipDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        const int dotsPerMeter = qRound(TwipsPerInch / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

} // namespace

qint32 printedTextWidth(const Printer &state, const QString &text)
{
    const QFontMetricsF metrics(fontOf(state), &twipDevice());
    return qint32(std::ceil(metrics.horizontalAdvance(text)));
}

bool PagePainter::begin(QPaintDevice *device)
{
    m_device = device;
    m_deviceUnitsPerTwip = device->logicalDpiX() / TwipsPerInch;
    m_metrics.reset();
    if (!m_painter.begin(device))
        return false;
    QPen pen(Qt::black);
    pen.setWidthF(LineWidthTwips * m_deviceUnitsPerTwip);
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
    return true;
}

bool PagePainter::end()
{
    m_metrics.reset();
    return !m_painter.isActive() || m_painter.end();
}

void PagePainter::useFontOf(const Printer &state)
{
    const FontKey key{state.fontName(), state.fontSize(), state.fontBold(), state.fontItalic()};
    if (m_metrics && key == m_fontKey)
        return;
    const QFont font = fontOf(state);
    m_painter.setFont(font);
    m_metrics.emplace(font, m_device);
    m_fontKey = key;
}

qint32 PagePainter::drawTextLine(const Printer &state, const QString &text, qint32 widthLimit)
{
    useFontOf(state);
    if (!text.isEmpty()) {
        const QPointF baseline(toDevice(state.currentX()), toDevice(state.currentY()) + m_metrics->ascent());
        const QString shown = widthLimit > 0 ? m_metrics->elidedText(text, Qt::ElideRight, toDevice(widthLimit)) : text;
        m_painter.drawText(baseline, shown);
    }
    return qint32(std::lround(m_metrics->lineSpacing() / m_deviceUnitsPerTwip));
}

void PagePainter::drawRectangleOutline(qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    const QPointF corner1(toDevice(x1), toDevice(y1));
    const QPointF corner2(toDevice(x2), toDevice(y2));
    m_painter.drawRect(QRectF(corner1, corner2).normalized());
}

} // namespace platform
