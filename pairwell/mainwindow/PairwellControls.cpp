/*
 * Builds the control factory that knows Pairwell's own kinds of control.
 */
#include "pairwell/mainwindow/PairwellControls.h"

#include "pairwell/mainwindow/DataControl.h"
#include "pairwell/mainwindow/SpinButton.h"

using platform::ControlFactory;
using platform::ControlRow;

const ControlFactory &PairwellControlFactory()
{
    // The factory is built on the first call only, and every later call returns that same object.
    static const ControlFactory factory = [] {
        ControlFactory pairwell;
        pairwell.add(PairwellKind::SpinButton,
                     [](const ControlRow &, QWidget *container) { return new SpinButton(container); });
        pairwell.add(PairwellKind::DataView, [](const ControlRow &row, QWidget *container) {
            // The view takes its caption from the control row.
            return new DataControl(row.captionText(), container);
        });
        return pairwell;
    }();
    return factory;
}
