#pragma once

#include <QDialog>

// The about box: program name and version on a panel, a picture, the
// author line and "OK". A click on the panel closes it too.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
};
