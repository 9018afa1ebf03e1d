#pragma once

#include "corvana/print/ScreenFormat.h"
#include "corvana/print/Tabular.h"

#include <QIcon>
#include <QString>

class NameList;
class clsRolodex;

// Everything the print window prints from, gathered by the window that
// opens it: the collection the printouts fetch the contacts from, the name
// list whose order and selection they follow (both must outlive the print
// window), the headings of the listing's telephone columns, the contact on
// screen as the screen format draws it, the default font, and the picture
// the window shows beside its choices.
struct PrintRequest {
    const clsRolodex *rolodex = nullptr;
    const NameList *names = nullptr;
    TabularHeadings headings;
    ScreenContents screen;
    QString fontName = QStringLiteral("Arial");
    QIcon icon;
};
