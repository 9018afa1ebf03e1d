/*
 * Builds the about dialog from the aboutControls rows and fixes its size from twips. It gives the
 * two headline labels serif fonts and paints two overlapping hearts into the picture label. OK
 * closes the dialog, and so does a mouse release anywhere on the panel, because the panel and each
 * of its children get this dialog as event filter. The dialog is centred each time it is shown.
 */
#include "pairwell/mainwindow/frmAbout.h"

#include "pairwell/mainwindow/frmAboutControls.h"
#include "platform/Centring.h"
#include "platform/Twips.h"
#include "platform/WindowBuilder.h"

#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>

namespace {

// Two overlapping hearts: the picture of the about box.
QPixmap hearts(int size)
{
    // The corners outside the hearts stay see-through.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    auto heart = [&](QPointF origin, qreal s, const QColor &colour) {
        QPainterPath path;
        // Each heart starts at its bottom point, half across and 0.9 down its s-by-s square. Two
        // cubic curves bulge out to the sides and meet at the dip 0.25 down.
        path.moveTo(origin.x() + s / 2, origin.y() + s * 0.9);
        path.cubicTo(origin.x() - s * 0.1, origin.y() + s * 0.45, origin.x() + s * 0.1, origin.y() - s * 0.05,
                     origin.x() + s / 2, origin.y() + s * 0.25);
        path.cubicTo(origin.x() + s * 0.9, origin.y() - s * 0.05, origin.x() + s * 1.1, origin.y() + s * 0.45,
                     origin.x() + s / 2, origin.y() + s * 0.9);
        painter.fillPath(path, colour);
    };
    // With size 960 the first heart has side 672 at (0, 48). The second, with the same side at
    // (288, 288), reaches exactly 960 and is drawn lighter and slightly transparent over the
    // first.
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
    platform::WindowBuilder controls(this);
    controls.addAll(aboutControls);
    // The size is fixed after the rows are added, from the twip measures in the controls header.
    setFixedSize(platform::twipsToPixels(AboutWidth), platform::twipsToPixels(AboutHeight));

    // If the named family is missing, the serif style hint steers font matching to another serif
    // face.
    QFont serif(QStringLiteral("MS Serif"));
    serif.setStyleHint(QFont::Serif);
    serif.setPointSize(18);
    serif.setBold(true);
    controls.control<QLabel>(QStringLiteral("Label1"))->setFont(serif);
    // The same font object is reused for Label2, at 11 points and not bold.
    serif.setPointSize(11);
    serif.setBold(false);
    controls.control<QLabel>(QStringLiteral("Label2"))->setFont(serif);
    auto *picture = controls.control<QLabel>(QStringLiteral("Picture1"));
    // The picture is drawn at the label's width, which its control row has already set.
    picture->setPixmap(hearts(picture->width()));

    auto *ok = controls.control<QPushButton>(QStringLiteral("SSCommand1"));
    // As the default button, OK is also pressed by Enter.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *panel = controls.control<QFrame>(QStringLiteral("SSPanel1"));
    panel->installEventFilter(this);
    // Each child gets the filter too, because a click on a label inside the panel reaches the
    // label, not the panel.
    for (QWidget *child : panel->findChildren<QWidget *>())
        child->installEventFilter(this);
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    // Any mouse release that the filter sees accepts the dialog, and the event goes no further.
    if (event->type() == QEvent::MouseButtonRelease) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmAbout::showEvent(QShowEvent *event)
{
    // The dialog is centred before the base show event runs.
    platform::CenterForm(this);
    QDialog::showEvent(event);
}
