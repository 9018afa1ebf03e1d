#pragma once

#include <QStringList>

class clsRolodex;

// What the duplicates window works from, gathered by the window that opens
// it: the collection whose contacts are grouped (it must outlive the
// window; the window changes nothing in it) and the captions of the
// fourteen fields, which label the rows and the values put into Comment
// (an empty caption goes by the design's).
struct DuplicatesRequest {
    const clsRolodex *rolodex = nullptr;
    QStringList fieldLabels;
};
