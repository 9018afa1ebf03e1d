#include "pairwell/mainwindow/frmAbout.h"

#include "pairwell/mainwindow/ControlTable.h"
#include "platform/Centring.h"
#include "platform/Twips.h"

#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>

namespace {

const QList<ControlSpec> aboutControls = {
    {"SSPanel1", ControlKind::Panel, "", 120, 120, 5280, 2640, ""},
    {"Picture1", ControlKind::Picture, "SSPanel1", 240, 360, 960, 960, ""},
    {"Label1", ControlKind::Label, "SSPanel1", 1440, 360, 3600, 480, "Pairwell 1.0"},
    {"Label2", ControlKind::Label, "SSPanel1", 1440, 840, 3600, 360, "for Windows '95"},
    {"Label3", ControlKind::Label, "SSPanel1", 240, 1680, 4800, 600,
     "Member matching for dating services.\nWritten by the Pairwell developers."},
    {"SSCommand1", ControlKind::Button, "", 2160, 2880, 1200, 420, "OK"},
};

// Two overlapping hearts: the picture of the about box.
QPixmap hearts(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    auto heart = [&](QPointF origin, qreal s, const QColor &colour) {
        QPainterPath path;
        path.moveTo(origin.x() + s / 2, origin.y() + s * 0.9);
        path.cubicTo(origin.x() - s * 0.1, origin.y() + s * 0.45, origin.x() + s * 0.1, origin.y() - s * 0.05,
                     origin.x() + s / 2, origin.y() + s * 0.25);
        path.cubicTo(origin.x() + s * 0.9, origin.y() - s * 0.05, origin.x() + s * 1.1, origin.y() + s * 0.45,
                     origin.x() + s / 2, origin.y() + s * 0.9);
        painter.fillPath(path, colour);
    };
    heart(QPointF(0, size * 0.05), size * 0.7, QColor(200, 30, 60));
    heart(QPointF(size * 0.3, size * 0.3), size * 0.7, QColor(240, 120, 150, 220));
    return pixmap;
}

} // namespace

frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Pairwell"));
    const QHash<QString, QWidget *> controls = BuildControls(aboutControls, this);
    setFixedSize(platform::twipsToPixels(5520), platform::twipsToPixels(3480));

    QFont serif(QStringLiteral("MS Serif"));
    serif.setStyleHint(QFont::Serif);
    serif.setPointSize(18);
    serif.setBold(true);
    controls.value(QStringLiteral("Label1"))->setFont(serif);
    serif.setPointSize(11);
    serif.setBold(false);
    controls.value(QStringLiteral("Label2"))->setFont(serif);
    auto *picture = static_cast<QLabel *>(controls.value(QStringLiteral("Picture1")));
    picture->setPixmap(hearts(picture->width()));

    auto *ok = static_cast<QPushButton *>(controls.value(QStringLiteral("SSCommand1")));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    QWidget *panel = controls.value(QStringLiteral("SSPanel1"));
    panel->installEventFilter(this);
    for (QWidget *child : panel->findChildren<QWidget *>())
        child->installEventFilter(this);
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmAbout::showEvent(QShowEvent *event)
{
    platform::CenterForm(this);
    QDialog::showEvent(event);
}
