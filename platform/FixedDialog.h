#pragma once

#include <QString>

class QDialog;

namespace platform {

// The set-up every small fixed-size dialog of a table shares: its name
// (objectName), caption, modality, inner size in twips, and the design
// font size of 8.25 points for its controls.
void setUpFixedDialog(QDialog *dialog, const QString &name, const QString &caption, int widthTwips, int heightTwips);

} // namespace platform
