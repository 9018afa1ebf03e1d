#pragma once

#include "corvana/exchange/ContactExport.h"
#include "corvana/exportwindow/ExportRequest.h"
#include "platform/WindowBuilder.h"

#include <QDialog>
#include <span>

class QPushButton;
class QRadioButton;

// Chooses which contacts to export (the selected ones or all, proposed as
// the print window proposes them) and the format (vCard 3.0, vCard 4.0 or
// CSV), asks for the file and writes it whole or not at all. What was
// written is handed back (exportedCount, exportedPath) once it closes with
// Accepted.
class frmExport : public QDialog {
    Q_OBJECT
public:
    frmExport(ExportRequest request, QWidget *parent);
    ~frmExport() override;

    int exportedCount() const { return m_count; }
    QString exportedPath() const { return m_path; }

    // The record strings of the request's selected entries, in list order;
    // of two contacts with one name, the entry's own.
    QStringList selectedRecords() const;

    static constexpr int DesignWidth = 4260;
    static constexpr int DesignHeight = 3420;

private:
    static std::span<const platform::ControlRow> controlTable(); // frmExportControls.cpp

    void cmdExport_Click();
    ExportFormat format() const;

    const ExportRequest m_request;
    platform::WindowBuilder m_controls;
    QRadioButton *OptSelected = nullptr;
    QRadioButton *OptAll = nullptr;
    QRadioButton *optVCard3 = nullptr;
    QRadioButton *optVCard4 = nullptr;
    QRadioButton *optCsv = nullptr;
    QPushButton *cmdExport = nullptr;
    int m_count = 0;
    QString m_path;
};
