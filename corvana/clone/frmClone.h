#pragma once

#include "platform/WindowBuilder.h"

#include <QDialog>
#include <QString>
#include <span>

class QLineEdit;

// Copies a rolodex file to a new file. OK copies the source to the target
// and, once the copy is complete, accepts the window with the copy's path,
// which the main window then opens. Cancel, Esc and the close box copy
// nothing.
class frmClone : public QDialog {
    Q_OBJECT
public:
    explicit frmClone(QWidget *parent = nullptr);
    ~frmClone() override;

    // The complete copy, once the window was accepted.
    const QString &clonedFile() const { return m_clonedFile; }

    // The inner size of the design, in twips.
    static constexpr int DesignWidth = 6495;
    static constexpr int DesignHeight = 1815;

    // Lets the user pick a rolodex file and puts its path into `box`; a
    // cancelled or failed dialog leaves the box as it was.
    void CommonDlg(QLineEdit *box);
    // The path up to and including its last "/", "\" or ":"; the empty
    // text when it holds none of them.
    static QString pathPos(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static std::span<const platform::ControlRow> controlTable(); // frmCloneControls.cpp

    void Form_Load();
    void txtSource_GotFocus();
    void txtTarget_GotFocus();
    void cmdOK_Click();
    // Whether the copy may go to `target`: never onto the source itself,
    // and over another existing file only when the user says so.
    bool targetMayBeWritten(const QString &source, const QString &target);

    platform::WindowBuilder m_controls;
    QLineEdit *txtSource;
    QLineEdit *txtTarget;
    QString m_clonedFile;
};
