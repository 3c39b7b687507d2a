#pragma once
// Memory a text is written into through a cursor: a string or byte array (Container) kept larger than the text, so
// that taking room for a piece costs a comparison.

#include <QtGlobal>
#include <algorithm>
#include <utility>

template <class Container, class Unit>
class TReportBuffer {
public:
    TReportBuffer() = default;
    // Room: memory the text may be written into (a run's last output: about as long as the next one, and already
    // in place). Shared, it would be copied before it is written: not worth taking.
    explicit TReportBuffer(Container Room)
    {
        if (!Room.isDetached() || Room.capacity() == 0)
            return;
        FData = std::move(Room);
        FData.resize(FData.capacity());
        Point(0);
    }

    // Room for Count units more, counted as written.
    Unit* Room(qsizetype Count)
    {
        if (FEnd - FPos < Count)
            Grow(Count);
        Unit* At = FPos;
        FPos += Count;
        return At;
    }
    // Room for Count units more made now, so that they are written without growing in between.
    void Expect(qsizetype Count)
    {
        if (FEnd - FPos < Count)
            Grow(Count);
    }
    qsizetype Size() const { return FPos - FStart; }
    // Room taken by Room and not written, from At on, given back.
    void GiveBack(Unit* At) { FPos = At; }
    // The text made so far; the buffer is empty afterwards.
    Container Take()
    {
        FData.truncate(FPos - FStart);
        FStart = FPos = FEnd = nullptr;
        return std::exchange(FData, Container());
    }

private:
    void Grow(qsizetype Count)
    {
        const qsizetype Used = FPos - FStart;
        FData.resize(std::max({Used + Count, 2 * FData.size(), qsizetype(1024)}));
        Point(Used);
    }
    void Point(qsizetype Used)
    {
        FStart = reinterpret_cast<Unit*>(FData.data());
        FPos = FStart + Used;
        FEnd = FStart + FData.size();
    }

    // Its size is the room; the text runs from FStart to FPos.
    Container FData;
    Unit* FStart = nullptr;
    Unit* FPos = nullptr;
    Unit* FEnd = nullptr;
};
