/*
 * Chooses and writes the PDF file for a print run through a QSaveFile, so the target path gets the
 * file only on commit(). open() takes the path from the settings' environment variable, or else
 * from askForPath(), which proposes a free name and asks about replacing an existing file itself.
 * commit() puts the file in place and, only for a path the user picked, shows where it went;
 * discard() drops the temporary file. Failures from open() or commit() are kept in m_error
 * together with the path.
 */
#include "platform/printing/PdfFile.h"

#include "platform/Dialogs.h"
#include "platform/MousePointer.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform {

namespace {

// The user is asked in the middle of a printout, under the hourglass: the
// normal pointer comes back for the box and the hourglass after it.
class NormalPointerWhileAsking {
public:
    // Records whether the hourglass was up before switching to the default pointer, so the
    // destructor brings back the hourglass only if it was there.
    NormalPointerWhileAsking()
        : m_wasHourglass(mousePointer().isHourglass())
    {
        mousePointer().setDefault();
    }
    ~NormalPointerWhileAsking()
    {
        if (m_wasHourglass)
            mousePointer().setHourglass();
    }
    Q_DISABLE_COPY_MOVE(NormalPointerWhileAsking)

private:
    bool m_wasHourglass;
};

} // namespace

// Counts up from 2 until a name is free: with "Report.pdf" and "Report (2).pdf" present, it
// returns "Report (3).pdf".
QString unusedPdfPath(const QString &folder, const QString &documentName)
{
    const QDir dir(folder);
    QString path = dir.filePath(documentName + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1 (%2).pdf").arg(documentName).arg(n));
    return path;
}

PdfFile::PdfFile(PrintRunSettings settings)
    : m_settings(std::move(settings))
{
}

PdfFile::~PdfFile() = default;

std::optional<QString> PdfFile::askForPath() const
{
    const NormalPointerWhileAsking pointer;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // An empty or missing documents location falls back to the home folder.
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const QString proposed = unusedPdfPath(folder, m_settings.documentName);

    SaveFileRequest request;
    request.title = QStringLiteral("No printer: save the printout as PDF");
    request.initialFolder = folder;
    request.defaultExtension = QStringLiteral("pdf");
    request.filter = QStringLiteral("PDF files (*.pdf)|*.pdf");
    request.initialName = QFileInfo(proposed).fileName();
    // Asked here, so that it reads the same on every desktop.
    request.confirmReplacing = false;
    // A "No" reopens the dialog at the folder and name just chosen; an empty answer means the
    // dialog was cancelled.
    for (;;) {
        const QString chosen = dialogs().saveFileName(request);
        if (chosen.isEmpty())
            return std::nullopt;
        if (!QFileInfo::exists(chosen))
            return chosen;
        const MessageAnswer answer = dialogs().messageBox(
            QDir::toNativeSeparators(chosen) + QStringLiteral(" already exists.\nDo you want to replace it?"),
            m_settings.boxTitle, MessageIcon::Question, MessageButtons::YesNo);
        if (answer == MessageAnswer::Yes)
            return chosen;
        request.initialFolder = QFileInfo(chosen).absolutePath();
        request.initialName = QFileInfo(chosen).fileName();
    }
}

PdfFile::OpenResult PdfFile::open()
{
    // A set variable skips the dialog and the replace question.
    const QString fixedPath = qEnvironmentVariable(m_settings.pdfVariable.toLatin1().constData());
    if (!fixedPath.isEmpty()) {
        m_path = fixedPath;
        // False, so commit() shows no box for a path the user never saw.
        m_chosenByUser = false;
    } else {
        const std::optional<QString> chosen = askForPath();
        if (!chosen)
            return OpenResult::Cancelled;
        m_path = *chosen;
        m_chosenByUser = true;
    }
    // QSaveFile writes to a temporary file and touches m_path only on commit.
    m_file = std::make_unique<QSaveFile>(m_path);
    if (!m_file->open(QIODevice::WriteOnly)) {
        setError(m_file->errorString());
        // Released on failure, so device() returns null and commit() returns false.
        m_file.reset();
        return OpenResult::Failed;
    }
    return OpenResult::Opened;
}

QIODevice *PdfFile::device() const
{
    return m_file.get();
}

bool PdfFile::commit()
{
    // commit() without a successful open() returns false and leaves m_error as it was.
    if (!m_file)
        return false;
    const bool committed = m_file->commit();
    if (!committed)
        setError(m_file->errorString());
    // Released either way, so a second commit() returns false.
    m_file.reset();
    if (committed && m_chosenByUser) {
        const NormalPointerWhileAsking pointer;
        showMessage(QStringLiteral("The printout was saved as a PDF file:\n") + QDir::toNativeSeparators(m_path),
                    m_settings.boxTitle, MessageIcon::Information);
    }
    return committed;
}

void PdfFile::discard()
{
    // cancelWriting() makes the QSaveFile drop its temporary file instead of replacing the target.
    if (m_file)
        m_file->cancelWriting();
    m_file.reset();
}

void PdfFile::setError(const QString &systemDescription)
{
    m_error =
        QStringLiteral("Cannot write the PDF file %1: %2").arg(QDir::toNativeSeparators(m_path), systemDescription);
}

} // namespace platform
