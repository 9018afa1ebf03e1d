/*
 * Sets a dialog's name, title, modality and 8.25-point font, and fixes its size, converted from
 * twips to pixels, so the user cannot resize it.
 */
#include "platform/FixedDialog.h"

#include "platform/Twips.h"

#include <QDialog>

namespace platform {

void setUpFixedDialog(QDialog *dialog, const QString &name, const QString &caption, int widthTwips, int heightTwips)
{
    dialog->setObjectName(name);
    dialog->setWindowTitle(caption);
    dialog->setModal(true);
    QFont designFont = dialog->font();
    designFont.setPointSizeF(8.25);
    dialog->setFont(designFont);
    dialog->setFixedSize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
}

} // namespace platform
