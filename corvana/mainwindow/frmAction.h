#pragma once

#include "platform/WindowBuilder.h"

#include <QDialog>
#include <QString>
#include <optional>
#include <span>

// The launcher: asks what to do when no rolodex file is open. Each choice
// closes it with the start-up timer's action the main window is to carry
// out; "E&xit Program" and Esc close it with the request to end the
// program, which the main window carries out. It has no close box and can
// be left in no other way.
class frmAction : public QDialog {
    Q_OBJECT
public:
    explicit frmAction(QWidget *parent = nullptr);
    ~frmAction() override;

    void QuitProgram();
    // True once the launcher asked for the end of the program.
    bool programEnded() const { return m_programEnded; }
    // The action chosen (LauncherActions); ActionNone when none was.
    qint16 chosenAction() const { return m_chosenAction; }
    // The file the launcher makes the current one: the last file, when
    // there is one as it opens, read again when the user chooses it.
    const std::optional<QString> &currentFile() const { return m_currentFile; }

    // The inner size of the design, in twips.
    static constexpr int DesignWidth = 6780;
    static constexpr int DesignHeight = 1845;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    static std::span<const platform::ControlRow> controlTable(); // frmActionControls.cpp

    void Form_Load();
    void chooseAction(qint16 action);
    void Stat_Click();

    platform::WindowBuilder m_controls;
    bool m_leaving = false;
    bool m_programEnded = false;
    qint16 m_chosenAction = 0;
    std::optional<QString> m_currentFile;
};
