#pragma once

#include "platform/WindowBuilder.h"

#include <QList>

// The about box's controls, in twips, and its inner size.
constexpr int AboutWidth = 5520;
constexpr int AboutHeight = 3480;

extern const QList<platform::ControlRow> aboutControls;
