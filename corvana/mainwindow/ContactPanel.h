#pragma once

#include "corvana/records/clsCorvana.h"

#include <QObject>
#include <QString>
#include <array>
#include <span>

class AutoSizeLabel;
class FieldBox;
class QListWidget;

namespace platform {
class WindowBuilder;
}

// The contact on screen in the main window: its fourteen boxes with their
// labels, whether the user changed it since it was shown, and the
// associations held for it (their titles listed in lstProgram).
class ContactPanel : public QObject {
    Q_OBJECT
public:
    // One field of the panel: its box, the longest text the user may type,
    // its label.
    struct Field {
        const char *box;
        int limit;
        const char *label;
    };
    // The fourteen fields in record order (frmMainControls.cpp).
    static std::span<const Field> fieldTable();

    // Takes the boxes, labels and lstProgram from the window's controls.
    ContactPanel(const platform::WindowBuilder &controls, QObject *parent);

    FieldBox *field(int fieldNumber) const { return m_fields.at(size_t(fieldNumber - 1)); }
    AutoSizeLabel *label(int fieldNumber) const { return m_labels.at(size_t(fieldNumber - 1)); }
    const std::array<FieldBox *, FixedFieldCount> &fields() const { return m_fields; }

    // The fourteen boxes' texts joined by TAB.
    QString AssignAddressValues() const;
    // The record to store: the boxes followed by the associations.
    QString record() const { return AssignAddressValues() + m_associations; }
    const QString &CurrentAssociations() const { return m_associations; }
    // The position of the association selected in lstProgram; -1 for none.
    int selectedAssociation() const;
    // Adds an association at the end; its title joins lstProgram unselected.
    void addAssociation(const QString &title, const QString &commandLine);
    // Replaces the associations held; lstProgram shows them once the
    // contact is shown afresh.
    void setAssociations(const QString &pairs) { m_associations = pairs; }

    // Shows the contact record `record` (empty: an empty panel) with its
    // associations; the panel then counts as unchanged.
    void showRecord(const QString &record);
    // Empties the boxes and the associations, and puts the cursor into the
    // Name box when it can take it. Whether the panel counts as changed
    // stays as it is.
    void clear();

    // True once the user changed a box of a contact with a name.
    bool RecordChanged() const { return m_recordChanged; }
    void markUnchanged() { m_recordChanged = false; }

    // The labels' captions from the settings file.
    void ReadIniLabels();
    // Gives each label the room left of its box, so that no caption, however
    // long or large its font, covers the box it names. Runs after every
    // move of the boxes.
    void fitLabels();

    // A change of a box: the panel counts as changed once it has a name.
    void CheckChange();
    // A box that gets the focus shows the end of its text, nothing selected.
    void MoveEndText(FieldBox *box);

private:
    std::array<FieldBox *, FixedFieldCount> m_fields{};
    std::array<AutoSizeLabel *, FixedFieldCount> m_labels{};
    QListWidget *m_associationList;
    QString m_associations;
    bool m_recordChanged = false;
};
