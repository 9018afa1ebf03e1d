/*
 * Returns the one ProgramState, built on first use and shared by the whole run.
 */
#include "corvana/mainwindow/ProgramState.h"

ProgramState &programState()
{
    static ProgramState state;
    return state;
}
