#pragma once
// Runs a step whose failure must neither block the grid nor hide an exception already on its way (a walk's end
// announced while the walk unwinds): what the step throws goes no further.

template <class F>
void Quietly(F&& Step) noexcept
{
    try {
        Step();
    } catch (...) {
    }
}
