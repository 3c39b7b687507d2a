#include "platform/db/RowReader.h"

#include "platform/db/DB.h"

#include <utility>

TRowReader::TRowReader(TDataSet* DataSet)
    : FDataSet(DataSet)
{
    if (Readable())
        FSaved = DataSet->ActiveIndex();
}

TRowReader::~TRowReader()
{
    Release();
}

bool TRowReader::Readable() const
{
    return FDataSet && FDataSet->Active();
}

int TRowReader::Count() const
{
    return Readable() ? FDataSet->ViewCount() : 0;
}

int TRowReader::CursorIndex() const
{
    return Readable() ? FDataSet->CursorIndex() : -1;
}

bool TRowReader::Seek(int Index)
{
    if (Index < 0 || Index >= Count())
        return false;
    FDataSet->SetActiveIndex(Index);
    FSeeked = Index;
    return true;
}

void TRowReader::Release()
{
    const int Seeked = std::exchange(FSeeked, -1);
    // A change of the view during the walk (a refresh, a deletion) dropped the walk's record already; an index of
    // the view before it would name another record now.
    if (Seeked < 0 || !Readable() || FDataSet->ActiveIndex() != Seeked)
        return;
    FDataSet->SetActiveIndex(FSaved < FDataSet->ViewCount() ? FSaved : -1);
}
