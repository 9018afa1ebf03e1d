#pragma once

#include <QHash>
#include <QList>
#include <QString>

class QWidget;

// A window's controls as one table, positions and sizes in twips relative
// to the container, in the order they are created. Containers come before
// what they hold; a tab page's container is its tab control and its caption
// is the tab's text.
enum class ControlKind {
    TabControl,
    TabPage,
    Frame,
    Panel,
    Label,
    TextBox,
    MultiLineText,
    Button,
    Option,
    SpinButton,
    DataView,
    ListBox,
    Picture,
};

struct ControlSpec {
    const char *name;
    ControlKind kind;
    const char *container; // "" for the window's client area
    int left;
    int top;
    int width;
    int height;
    const char *caption;
};

// Creates every control of `table` with its objectName, caption and
// geometry; `clientArea` holds the controls whose container is "".
// Returns the controls by name.
QHash<QString, QWidget *> BuildControls(const QList<ControlSpec> &table, QWidget *clientArea);
