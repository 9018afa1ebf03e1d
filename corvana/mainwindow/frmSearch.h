#pragma once

#include <QDialog>
#include <memory>

class FormBuilder;

// Asks for the text of a search and whether it looks through all fields.
// OK keeps both as the program's last search; Cancel, Esc and the close
// box keep the previous one. The window is made anew for every search, so it
// always opens empty with "Global" ticked.
class frmSearch : public QDialog {
    Q_OBJECT
public:
    explicit frmSearch(QWidget *parent = nullptr);
    ~frmSearch() override;

private:
    void Form_Load();
    void cmdOK_Click();

    std::unique_ptr<FormBuilder> m_form;
};
