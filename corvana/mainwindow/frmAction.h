#pragma once

#include <QDialog>

class FormBuilder;

// The launcher: asks what to do when no rolodex file is open. Each choice
// sets LauncherAction and closes it; "E&xit Program" and Esc end the
// program. It has no close box and can be left in no other way.
class frmAction : public QDialog {
    Q_OBJECT
public:
    explicit frmAction(QWidget *parent = nullptr);
    ~frmAction() override;

    void QuitProgram();
    // True once the launcher asked for the end of the program.
    bool programEnded() const { return m_programEnded; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void Form_Load();
    void chooseAction(qint16 action);
    void Stat_Click();

    FormBuilder *m_form;
    bool m_leaving = false;
    bool m_programEnded = false;
};
