#pragma once

#include "corvana/exchange/Csv.h"
#include "corvana/exchange/ImportPlan.h"
#include "corvana/importwindow/ImportRequest.h"
#include "platform/WindowBuilder.h"

#include <QDialog>
#include <optional>
#include <span>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;

// The preview of an import: the contacts a vCard or CSV file holds, how
// its properties or columns map to the fields (a CSV column's field can be
// changed), what goes into Comment, the names the rolodex already has with
// what to do about them, and the cards or rows that could not be read.
// Nothing changes until Import: the window then hands back the plan of the
// changes (plan()), which the main window makes (applyPlan).
class frmImport : public QDialog {
    Q_OBJECT
public:
    frmImport(ImportRequest request, QWidget *parent);
    ~frmImport() override;

    // Reads the file, showing progress when it takes long. False when there
    // is nothing to preview: the read was cancelled, or the file could not
    // be read or held no contact (a box said why).
    bool load();

    // The changes chosen, once Import was clicked.
    ImportPlan plan() const;

    // Makes `plan`'s changes in `rolodex` as unsaved changes, showing
    // progress when it takes long. A cancel puts back every contact as it
    // was and returns false.
    static bool applyPlan(const ImportPlan &plan, clsRolodex &rolodex, QWidget *parent);

    // "3 contacts added, 1 skipped, 1 filled in, 2 values appended to Comment"
    static QString summary(const ImportPlan &plan);

    static constexpr int DesignWidth = 9600;
    static constexpr int DesignHeight = 6840;

private:
    static std::span<const platform::ControlRow> controlTable(); // frmImportControls.cpp

    void showMappingOfCards();
    void showMappingOfColumns();
    void columnTargetChosen(int column, int choice);
    // The count, Comment, existing names and problems of m_result.
    void showPreview();
    ExistingNamePolicy policy() const;
    QString existingRecord(const QString &name) const;

    const ImportRequest m_request;
    platform::WindowBuilder m_controls;
    std::optional<CsvTable> m_table; // for a CSV file
    ImportResult m_result;
    QLabel *lblCount = nullptr;
    QTableWidget *grdMapping = nullptr;
    QListWidget *lstComment = nullptr;
    QListWidget *lstExisting = nullptr;
    QListWidget *lstProblems = nullptr;
    QRadioButton *optSkip = nullptr;
    QRadioButton *optAddSecond = nullptr;
    QRadioButton *optFillEmpty = nullptr;
    QPushButton *cmdImport = nullptr;
};
