#include "corvana/mainwindow/ProgramState.h"

namespace {
std::function<void()> &endHandler()
{
    static std::function<void()> handler;
    return handler;
}
int g_endRequests = 0;
} // namespace

ProgramState &programState()
{
    static ProgramState state;
    return state;
}

void EndProgram()
{
    ++g_endRequests;
    if (endHandler())
        endHandler()();
}

void setEndProgramHandler(std::function<void()> handler)
{
    endHandler() = std::move(handler);
}

int endProgramRequests()
{
    return g_endRequests;
}
