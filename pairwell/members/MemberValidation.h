#pragma once

#include <QString>
#include <functional>
#include <optional>

// The checks a member's boxes pass before anything is written, in the order
// staff meet them. Boxes are named by their index in the window's Text1
// array; `boxText` gives the text of a box.

struct ValidationFailure {
    QString message;
    int focusBox; // the box that failed, which takes the focus
};

using BoxText = std::function<QString(int box)>;

// Tab "Add Member" ("Save All Info"): boxes 0, 1, 2, 6, 13, 16, 15.
std::optional<ValidationFailure> ValidateNewMember(const BoxText &boxText);

// Tab "Delete, Update, Search" ("Save Now"): boxes 29, 28, 27, 17, 14, 30, 31.
std::optional<ValidationFailure> ValidateEditedMember(const BoxText &boxText);
