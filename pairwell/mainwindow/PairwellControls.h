#pragma once

#include "platform/WindowBuilder.h"

// Pairwell's own kinds of control, made beside the platform's generic ones.
namespace PairwellKind {

// SpinButton: up and down arrows that step the age box beside them.
inline constexpr platform::ControlKind SpinButton{"SpinButton"};
// DataControl: a browsing view over the members, its caption between the arrows.
inline constexpr platform::ControlKind DataView{"DataView"};

} // namespace PairwellKind

// Makes the generic kinds and Pairwell's own.
const platform::ControlFactory &PairwellControlFactory();
