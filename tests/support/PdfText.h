#pragma once

// Reads back what a PDF file shows: each page's size and its words with
// their boxes, in points from the page's top-left corner, as poppler's
// pdftotext -bbox sees them.

#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QXmlStreamReader>

struct PdfWord {
    QString text;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
};

struct PdfPage {
    double width = 0;
    double height = 0;
    QList<PdfWord> words;

    // The first word that reads `text`, or nullptr.
    const PdfWord *find(const QString &text) const
    {
        for (const PdfWord &word : words) {
            if (word.text == text)
                return &word;
        }
        return nullptr;
    }
};

// Empty when pdftotext is missing or cannot read the file; `error` says why.
inline QList<PdfPage> readPdfText(const QString &path, QString *error = nullptr)
{
    QList<PdfPage> pages;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) {
        if (error)
            *error = QStringLiteral("pdftotext (poppler-utils) is not installed");
        return pages;
    }
    QProcess process;
    process.start(tool, {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("pdftotext failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
        return pages;
    }
    QXmlStreamReader xml(process.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == QLatin1String("page")) {
            PdfPage page;
            page.width = attributes.value(QLatin1String("width")).toDouble();
            page.height = attributes.value(QLatin1String("height")).toDouble();
            pages.append(page);
        } else if (xml.name() == QLatin1String("word") && !pages.isEmpty()) {
            PdfWord word;
            word.xMin = attributes.value(QLatin1String("xMin")).toDouble();
            word.yMin = attributes.value(QLatin1String("yMin")).toDouble();
            word.xMax = attributes.value(QLatin1String("xMax")).toDouble();
            word.yMax = attributes.value(QLatin1String("yMax")).toDouble();
            word.text = xml.readElementText();
            pages.last().words.append(word);
        }
    }
    if (xml.hasError() && error)
        *error = xml.errorString();
    return pages;
}
