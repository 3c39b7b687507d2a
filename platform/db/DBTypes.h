#pragma once
// The data-access layer's shared types: states, field types and kinds, options, bookmarks and its exception.

#include "platform/rtl/SysUtils.h"

#include <QByteArray>
#include <QString>

class TComponent;
class TDataSet;
class TField;

enum TDataSetState {
    dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter, dsNewValue, dsOldValue, dsCurValue,
    dsBlockRead, dsInternalCalc, dsOpening
};

enum TFieldType {
    ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD, ftDate, ftTime,
    ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic, ftFmtMemo, ftParadoxOle, ftDBaseOle,
    ftTypedBinary, ftCursor, ftFixedChar, ftWideString, ftLargeint, ftADT, ftArray, ftReference, ftDataSet,
    ftOraBlob, ftOraClob, ftVariant, ftInterface, ftIDispatch, ftGuid, ftTimeStamp, ftFMTBcd, ftFixedWideChar,
    ftWideMemo, ftOraTimeStamp, ftOraInterval, ftLongWord, ftShortint, ftByte, ftExtended, ftConnection, ftParams,
    ftStream, ftTimeStampOffset, ftObject, ftSingle
};
using TBlobType = TFieldType;

enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };


// Option sets are bit masks of their enumeration's values.
enum TLocateOption { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = int;

enum TFilterOption { foCaseInsensitive = 1, foNoPartialCompare = 2 };
using TFilterOptions = int;

enum TDataAction { daFail, daAbort, daRetry };

// Identifies one record; survives sorting, filtering and refreshing. Empty when taken on no record.
using TBookmark = QByteArray;

class EDatabaseError : public Exception {
public:
    using Exception::Exception;
    // A failure of the engine: Busy when another program holds the file; Unreachable, when not empty, why its file
    // could not be read, written or opened.
    EDatabaseError(const QString& Message, bool Busy, const QString& Unreachable)
        : Exception(Message), FBusy(Busy), FUnreachable(Unreachable)
    {
    }
    bool Busy() const { return FBusy; }
    QString Unreachable() const { return FUnreachable; }

private:
    bool FBusy = false;
    QString FUnreachable;
};

[[noreturn]] void DatabaseError(const QString& Message, const TComponent* Component = nullptr);
