#pragma once

#include "platform/printing/PrintRunSettings.h"

#include <QString>
#include <memory>
#include <optional>

class QIODevice;
class QSaveFile;

namespace platform {

// The PDF file that takes one print run when there is no printer, or when
// the program's environment variable names one. It is written under a
// temporary name in its folder and put in place only when the run
// completes, so a failed run leaves nothing half-written behind.
class PdfFile {
public:
    enum class OpenResult { Opened, Cancelled, Failed };

    explicit PdfFile(PrintRunSettings settings);
    ~PdfFile(); // discards what was not committed

    // Chooses the file (the environment variable's path, or else the one
    // the user names in a file dialog: an existing file is replaced only
    // when the user says so) and opens its temporary file.
    OpenResult open();
    QIODevice *device() const;
    // The chosen path; empty until open() chose one.
    QString path() const { return m_path; }
    // Why open() or commit() failed, with the file's path.
    QString errorDescription() const { return m_error; }

    // Puts the completed file in place; a user who chose the file in the
    // dialog is told where it is.
    bool commit();
    void discard();

private:
    std::optional<QString> askForPath() const;
    void setError(const QString &systemDescription);

    PrintRunSettings m_settings;
    QString m_path;
    bool m_chosenByUser = false;
    std::unique_ptr<QSaveFile> m_file;
    QString m_error;
};

// `folder`/`documentName`.pdf, or with " (2)", " (3)" ... before the
// extension when that name is taken.
QString unusedPdfPath(const QString &folder, const QString &documentName);

} // namespace platform
