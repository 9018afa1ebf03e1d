#pragma once

#include "corvana/settings/Settings.h"

#include <QString>
#include <optional>

// A rolodex file that could not be written or read (whole): the file and
// the system's description of why.
struct FileProblem {
    enum class Step { Saving, Getting };
    Step step = Step::Saving;
    QString path;
    QString description;
};

// What a save or a load of a rolodex file came to, for the window to show
// in this order: the file's failure, then the settings a save could not
// record (the file as the last one).
struct FileOutcome {
    std::optional<FileProblem> failure;
    SettingsProblems settings;

    bool succeeded() const { return !failure; }
};
