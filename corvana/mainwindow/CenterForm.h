#pragma once

class QWidget;

// Places `window` in the middle of its screen. Computed in twips with
// whole-number halves, so a window larger than the screen gets a negative
// position.
void CenterForm(QWidget *window);
