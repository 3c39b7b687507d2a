/*
 * Field objects of a dataset: TField reads and writes its value through its TDataSet, and each
 * subclass converts what is written into its type in Convert and writes its text in GetText.
 * Writes go from the SetAs methods through SetAsVariant and Convert to the dataset's
 * SetFieldValue, with null passed on unconverted. Reads go through GetAsVariant and NaturalValue,
 * except that the typed readers first try the dataset's GetFieldInt, GetFieldFloat or GetFieldText
 * to read a stored value directly. Name, kind and size change only while the dataset is inactive.
 * CreateFieldOfType maps a field type to its class, and TFields and TFieldDefs hold the fields and
 * their definitions, found by name through AnsiSameText.
 */
#include "platform/db/DB.h"
#include "platform/db/FieldText.h"

#include <QUuid>
#include <cmath>
#include <limits>

namespace {

bool IsNullValue(const QVariant& V)
{
    return !V.isValid() || V.isNull();
}

// A stored value in the field type's own variant type; never raises (the engines store what they were given).
QVariant NaturalValue(TFieldType Type, const QVariant& Raw)
{
    // Nulls stay null whatever the field type.
    if (IsNullValue(Raw))
        return QVariant();
    switch (Type) {
    case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftShortint: case ftByte:
        return QVariant(Raw.toInt());
    case ftLargeint: case ftLongWord:
        return QVariant(Raw.toLongLong());
    case ftBoolean:
        // A stored 2 reads as true, and 0 as false.
        return QVariant(Raw.toLongLong() != 0);
    case ftFloat: case ftCurrency: case ftBCD: case ftFMTBcd: case ftExtended: case ftSingle:
    // Dates and times are held as day counts, so they come back as doubles, not as QDate or
    // QDateTime.
    case ftDate: case ftTime: case ftDateTime: case ftTimeStamp:
        return QVariant(Raw.toDouble());
    case ftBlob: case ftGraphic: case ftTypedBinary: case ftBytes: case ftVarBytes:
        return QVariant(Raw.toByteArray());
    // Every other type, text and GUID among them, comes back as a QString.
    default:
        return QVariant(Raw.toString());
    }
}

}  // namespace

// ---- TField ----------------------------------------------------------------------------------------------------

TField::TField(TComponent* AOwner) : TField(AOwner, ftUnknown) {}

TField::TField(TComponent* AOwner, TFieldType AType) : TComponent(AOwner), FDataType(AType) {}

TField::~TField()
{
    // A field detaches itself from its dataset when it is destroyed.
    if (FDataSet)
        FDataSet->DetachField(this);
}

void TField::SetDataSet(TDataSet* Value)
{
    if (Value == FDataSet)
        return;
    // The new dataset is checked before the field leaves the old one, so moving a field into an
    // open dataset fails with the field still where it was.
    if (Value)
        Value->CheckInactive();
    if (FDataSet)
        FDataSet->DetachField(this);
    if (Value)
        Value->AttachField(this);
}

void TField::SetFieldName(const QString& Value)
{
    // Name, kind and size can change only while the field has no dataset or the dataset is
    // inactive.
    if (FDataSet)
        FDataSet->CheckInactive();
    FFieldName = Value;
}

void TField::SetFieldKind(TFieldKind Value)
{
    if (FDataSet)
        FDataSet->CheckInactive();
    FFieldKind = Value;
}

void TField::SetSize(int Value)
{
    if (FDataSet)
        FDataSet->CheckInactive();
    FSize = Value;
}

int TField::Index() const
{
    // -1 when the field has no dataset.
    return FDataSet ? FDataSet->FieldList().IndexOf(this) : -1;
}

void TField::SetIndex(int Value)
{
    if (!FDataSet)
        return;
    TFields& fields = FDataSet->FieldList();
    int count = fields.Count();
    // The position is clamped to the list: with 5 fields, 9 becomes 4.
    Value = std::clamp(Value, 0, count - 1);
    fields.Move(Index(), Value);
    // Both events are sent so that lists of fields and layouts are updated.
    FDataSet->DataEvent(deFieldListChange);
    FDataSet->DataEvent(deLayoutChange);
}

bool TField::CanModify() const
{
    // A read-only field, a missing or closed dataset, or a dataset that cannot be modified all
    // forbid edits.
    if (FReadOnly || !FDataSet || !FDataSet->Active() || !FDataSet->CanModify())
        return false;
    if (FFieldKind == fkLookup) {
        // A lookup field is edited only through its key fields: every one must be editable, and at
        // least one must be named.
        for (TField* key : FDataSet->GetFieldList(FKeyFields))
            if (!key->CanModify())
                return false;
        return !FKeyFields.isEmpty();
    }
    // Of the other kinds, only data fields can be edited.
    return FFieldKind == fkData;
}

bool TField::IsValidChar(QChar Ch) const
{
    (void)Ch;
    // The base accepts any character; numeric fields narrow this.
    return true;
}

void TField::FocusControl()
{
    if (FDataSet && FDataSet->Active()) {
        TField* self = this;
        FDataSet->DataEvent(deFocusControl, &self);
    }
}

bool TField::IsNull() const
{
    // The stored value is null exactly when its natural value is: no need to convert it.
    return !FDataSet || FDataSet->FieldIsNull(this);
}

QVariant TField::GetAsVariant() const
{
    if (!FDataSet)
        return QVariant();
    // The dataset's raw value is turned into the type's natural variant.
    return NaturalValue(FDataType, FDataSet->GetFieldValue(this));
}

QVariant TField::OldValue() const
{
    if (!FDataSet)
        return QVariant();
    return NaturalValue(FDataType, FDataSet->GetOldValue(this));
}

void TField::SetAsVariant(const QVariant& V)
{
    if (!FDataSet)
        DatabaseError(QStringLiteral("Field \"%1\" has no dataset").arg(FFieldName));
    // A null goes to the dataset as an invalid QVariant without Convert, so subclasses never see
    // null; any other value passes through the subclass Convert, which may throw before anything
    // is stored.
    FDataSet->SetFieldValue(this, IsNullValue(V) ? QVariant() : Convert(V));
}

QVariant TField::Convert(const QVariant& V) const
{
    // The base stores the value as it is given.
    return V;
}

void TField::ConvertError(const QString& Text, const QString& TypeName) const
{
    // Always throws, so no caller continues past a call to it.
    throw EConvertError(QStringLiteral("\"%1\" is not a valid %2 value for field \"%3\"").arg(Text, TypeName, DisplayName()));
}

QString TField::AsString() const
{
    // A null reads as an empty string without calling GetText.
    return IsNull() ? QString() : GetText(false);
}

void TField::SetAsString(const QString& V)
{
    // An empty text clears every type but the text types to null: "" stores null in an integer
    // field and an empty string in a string field.
    SetAsVariant(V.isEmpty() && FDataType != ftString && FDataType != ftWideString && FDataType != ftMemo
                         && FDataType != ftWideMemo && FDataType != ftFmtMemo && FDataType != ftFixedChar
                         && FDataType != ftFixedWideChar
                     ? QVariant()
                     : QVariant(V));
}

int TField::AsInteger() const
{
    qint64 v = AsLargeInt();
    // A value such as 3000000000 in a largeint field raises here instead of wrapping around.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw EConvertError(QStringLiteral("Value of field \"%1\" is out of the integer range").arg(DisplayName()));
    return static_cast<int>(v);
}

void TField::SetAsInteger(int V)
{
    SetAsVariant(QVariant(V));
}

qint64 TField::AsLargeInt() const
{
    // A whole number stored as one, read without building its value (as GetAsVariant would give it).
    qint64 Stored = 0;
    // Only data fields are read straight from the store; when the dataset has no whole number for
    // the field, it falls back to the variant below.
    if (FDataSet && FFieldKind == fkData && FDataSet->GetFieldInt(this, Stored)) {
        switch (FDataType) {
        case ftLargeint: case ftLongWord:
            return Stored;
        case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftShortint: case ftByte:
            // A stored value outside the int range for an int type is not taken directly; it goes
            // through GetAsVariant.
            if (Stored >= std::numeric_limits<int>::min() && Stored <= std::numeric_limits<int>::max())
                return Stored;
            break;
        default:
            break;
        }
    }
    QVariant v = GetAsVariant();
    if (IsNullValue(v))
        return 0;
    bool ok = false;
    qint64 r = v.toLongLong(&ok);
    // A value that is no whole number is read as a float and accepted only without a fraction: the
    // text "7.0" gives 7, and "7.5" raises.
    if (!ok) {
        double d = AsFloat();
        if (d != std::trunc(d))
            ConvertError(v.toString(), QStringLiteral("integer"));
        r = static_cast<qint64>(d);
    }
    return r;
}

void TField::SetAsLargeInt(qint64 V)
{
    SetAsVariant(QVariant(V));
}

double TField::AsFloat() const
{
    // Text fields skip the direct read so that their text is parsed by TryStrToFloat below.
    if (FDataSet && FFieldKind == fkData && FDataType != ftString && FDataType != ftWideString) {
        double d = 0;
        if (FDataSet->GetFieldFloat(this, d))
            return d;
    }
    QVariant v = GetAsVariant();
    if (IsNullValue(v))
        return 0;
    if (v.typeId() == QMetaType::QString) {
        double d = 0;
        // The text is parsed by TryStrToFloat, and a failure raises EConvertError.
        if (!TryStrToFloat(v.toString(), d))
            ConvertError(v.toString(), QStringLiteral("floating point"));
        return d;
    }
    bool ok = false;
    double d = v.toDouble(&ok);
    if (!ok)
        ConvertError(v.toString(), QStringLiteral("floating point"));
    return d;
}

void TField::SetAsFloat(double V)
{
    SetAsVariant(QVariant(V));
}

bool TField::AsBoolean() const
{
    // A stored flag, read without building its value.
    qint64 Stored = 0;
    // Only boolean fields use the direct read; any nonzero stored value is true.
    if (FDataType == ftBoolean && FDataSet && FDataSet->GetFieldInt(this, Stored))
        return Stored != 0;
    QVariant v = GetAsVariant();
    if (IsNullValue(v))
        return false;
    if (v.typeId() == QMetaType::QString) {
        QString s = v.toString();
        // Texts are accepted only as True or False by AnsiSameText, or as "1" or "0"; any other
        // text raises.
        if (AnsiSameText(s, QStringLiteral("True")) || s == QStringLiteral("1"))
            return true;
        if (AnsiSameText(s, QStringLiteral("False")) || s == QStringLiteral("0"))
            return false;
        ConvertError(s, QStringLiteral("boolean"));
    }
    // Other values are true when nonzero as integers or true as booleans.
    return v.toLongLong() != 0 || v.toBool();
}

void TField::SetAsBoolean(bool V)
{
    SetAsVariant(QVariant(V));
}

TDateTime TField::AsDateTime() const
{
    // A stored date or time, read without building its value.
    TDateTime Stored = 0;
    // Date and time types read the stored day count straight from the store.
    if ((FDataType == ftDate || FDataType == ftTime || FDataType == ftDateTime || FDataType == ftTimeStamp) && FDataSet
        && FDataSet->GetFieldFloat(this, Stored))
        return Stored;
    QVariant v = GetAsVariant();
    // A null reads as day 0.
    if (IsNullValue(v))
        return 0;
    if (v.typeId() == QMetaType::QString) {
        TDateTime d = 0;
        // A text is read by TryTextToDateTime, and a failure raises.
        if (!TryTextToDateTime(v.toString(), d))
            ConvertError(v.toString(), QStringLiteral("date and time"));
        return d;
    }
    return v.toDouble();
}

void TField::SetAsDateTime(TDateTime V)
{
    SetAsVariant(QVariant(V));
}

QByteArray TField::AsBytes() const
{
    QVariant v = GetAsVariant();
    // A text value gives its UTF-8 bytes.
    if (v.typeId() == QMetaType::QString)
        return v.toString().toUtf8();
    return v.toByteArray();
}

void TField::SetAsBytes(const QByteArray& V)
{
    SetAsVariant(QVariant(V));
}

QString TField::GetText(bool Display) const
{
    (void)Display;
    // A stored text is decoded straight from the store, without a variant on the way.
    QString Text;
    // Display is not used here but by subclasses; when the dataset has no text, the variant's text
    // is used.
    if (FDataSet && FDataSet->GetFieldText(this, Text))
        return Text;
    return GetAsVariant().toString();
}

QString TField::GetTextEvent(bool Display) const
{
    // OnGetText replaces the text entirely, for null values too.
    if (OnGetText) {
        QString text;
        OnGetText(const_cast<TField*>(this), text, Display);
        return text;
    }
    return IsNull() ? QString() : GetText(Display);
}

QString TField::Text() const
{
    return GetTextEvent(false);
}

void TField::SetText(const QString& V)
{
    // OnSetText takes over the whole write; without it the text goes through SetAsString.
    if (OnSetText)
        OnSetText(this, V);
    else
        SetAsString(V);
}

QString TField::DisplayText() const
{
    return GetTextEvent(true);
}

// ---- Strings -------------------------------------------------------------------------------------------------

TStringField::TStringField(TComponent* AOwner) : TStringField(AOwner, ftString) {}

TStringField::TStringField(TComponent* AOwner, TFieldType AType) : TField(AOwner, AType)
{
    // The default size is 20, which Convert enforces.
    SetSize(20);
}

QVariant TStringField::Convert(const QVariant& V) const
{
    QString s = V.toString();
    // A size of 0 or below means no limit; otherwise a text of 21 characters in a field of size 20
    // raises, and nothing is stored.
    if (Size() > 0 && s.size() > Size())
        throw EDatabaseError(QStringLiteral("The text is too long for field \"%1\": %2 characters, at most %3")
                                 .arg(DisplayName())
                                 .arg(s.size())
                                 .arg(Size()));
    return QVariant(s);
}

TWideStringField::TWideStringField(TComponent* AOwner) : TStringField(AOwner, ftWideString) {}

TGuidField::TGuidField(TComponent* AOwner) : TStringField(AOwner, ftGuid)
{
    SetSize(38);
}

// ---- Numbers -------------------------------------------------------------------------------------------------

TNumericField::TNumericField(TComponent* AOwner, TFieldType AType) : TField(AOwner, AType)
{
    SetAlignment(taRightJustify);
}

bool TNumericField::IsValidChar(QChar Ch) const
{
    // Accepts digits, both signs, an exponent, and both '.' and the format settings' decimal
    // separator.
    return Ch.isDigit() || Ch == u'+' || Ch == u'-' || Ch == u'.' || Ch == u'e' || Ch == u'E'
           || Ch == FormatSettings.DecimalSeparator;
}

QString TNumericField::AsString() const
{
    // The text is the whole number, with no format applied.
    return IsNull() ? QString() : IntToStr(AsLargeInt());
}

QString TNumericField::GetText(bool Display) const
{
    // Display text, or editing without an edit format, uses the display format; with no format at
    // all the whole number is written.
    QString format = Display || FEditFormat.isEmpty() ? FDisplayFormat : FEditFormat;
    if (!format.isEmpty())
        return FormatNumberText(format, AsFloat());
    return IntToStr(AsLargeInt());
}

TIntegerField::TIntegerField(TComponent* AOwner) : TIntegerField(AOwner, ftInteger) {}

TIntegerField::TIntegerField(TComponent* AOwner, TFieldType AType)
    : TNumericField(AOwner, AType), FMinValue(std::numeric_limits<int>::min()),
      FMaxValue(std::numeric_limits<int>::max())
{
    // Each type narrows the range that Convert checks; ftInteger and ftAutoInc keep the int range.
    switch (AType) {
    case ftSmallint: FMinValue = -32768; FMaxValue = 32767; break;
    case ftShortint: FMinValue = -128; FMaxValue = 127; break;
    case ftWord: FMinValue = 0; FMaxValue = 65535; break;
    case ftByte: FMinValue = 0; FMaxValue = 255; break;
    case ftLongWord: FMinValue = 0; FMaxValue = 4294967295LL; break;
    default: break;
    }
}

QVariant TIntegerField::Convert(const QVariant& V) const
{
    qint64 value = 0;
    if (V.typeId() == QMetaType::QString) {
        // The text is trimmed and must be a whole number: " 12 " gives 12, and "12.0" raises.
        QString s = V.toString().trimmed();
        int64_t parsed = 0;
        if (!TryStrToInt64(s, parsed))
            ConvertError(V.toString(), QStringLiteral("integer"));
        value = parsed;
    } else if (V.typeId() == QMetaType::Double || V.typeId() == QMetaType::Float) {
        double d = V.toDouble();
        // A double must be whole and within about 9.2e18 for the cast to qint64: 3.0 gives 3, and
        // 3.5 raises.
        if (d != std::trunc(d) || std::fabs(d) > 9.2e18)
            ConvertError(V.toString(), QStringLiteral("integer"));
        value = static_cast<qint64>(d);
    } else {
        bool ok = false;
        value = V.toLongLong(&ok);
        if (!ok)
            ConvertError(V.toString(), QStringLiteral("integer"));
    }
    // The range is checked after parsing: 300 in a byte field raises, naming 0 to 255.
    if (value < FMinValue || value > FMaxValue)
        throw EDatabaseError(QStringLiteral("%1 is not a valid value for field \"%2\". The allowed range is %3 to %4")
                                 .arg(value)
                                 .arg(DisplayName())
                                 .arg(FMinValue)
                                 .arg(FMaxValue));
    return QVariant(value);
}

TSmallintField::TSmallintField(TComponent* AOwner) : TIntegerField(AOwner, ftSmallint) {}
TShortintField::TShortintField(TComponent* AOwner) : TIntegerField(AOwner, ftShortint) {}
TWordField::TWordField(TComponent* AOwner) : TIntegerField(AOwner, ftWord) {}
TByteField::TByteField(TComponent* AOwner) : TIntegerField(AOwner, ftByte) {}
TLongWordField::TLongWordField(TComponent* AOwner) : TIntegerField(AOwner, ftLongWord) {}

TAutoIncField::TAutoIncField(TComponent* AOwner) : TIntegerField(AOwner, ftAutoInc)
{
    // Marked read-only, so CanModify is false for it.
    SetReadOnly(true);
}

TLargeintField::TLargeintField(TComponent* AOwner) : TNumericField(AOwner, ftLargeint) {}

QVariant TLargeintField::Convert(const QVariant& V) const
{
    // A trimmed text is parsed as a 64-bit whole number; no range beyond that is checked.
    if (V.typeId() == QMetaType::QString) {
        int64_t parsed = 0;
        if (!TryStrToInt64(V.toString().trimmed(), parsed))
            ConvertError(V.toString(), QStringLiteral("integer"));
        return QVariant(static_cast<qint64>(parsed));
    }
    bool ok = false;
    qint64 value = V.toLongLong(&ok);
    if (!ok)
        ConvertError(V.toString(), QStringLiteral("integer"));
    return QVariant(value);
}

TFloatField::TFloatField(TComponent* AOwner) : TFloatField(AOwner, ftFloat) {}

TFloatField::TFloatField(TComponent* AOwner, TFieldType AType) : TNumericField(AOwner, AType) {}

QVariant TFloatField::Convert(const QVariant& V) const
{
    double d = 0;
    if (V.typeId() == QMetaType::QString) {
        if (!TryStrToFloat(V.toString().trimmed(), d))
            ConvertError(V.toString(), QStringLiteral("floating point"));
    } else {
        bool ok = false;
        d = V.toDouble(&ok);
        if (!ok)
            ConvertError(V.toString(), QStringLiteral("floating point"));
    }
    // NaN and infinity are refused even when they convert.
    if (!std::isfinite(d))
        ConvertError(V.toString(), QStringLiteral("floating point"));
    return QVariant(d);
}

QString TFloatField::AsString() const
{
    return IsNull() ? QString() : FloatToStr(AsFloat());
}

QString TFloatField::GetText(bool Display) const
{
    // Display text, or editing without an edit format, uses the display format; with neither,
    // FloatToStr writes the value.
    QString format = Display || EditFormat().isEmpty() ? DisplayFormat() : EditFormat();
    if (!format.isEmpty())
        return FormatNumberText(format, AsFloat());
    return FloatToStr(AsFloat());
}

TCurrencyField::TCurrencyField(TComponent* AOwner) : TFloatField(AOwner, ftCurrency)
{
    SetCurrency(true);
}

TExtendedField::TExtendedField(TComponent* AOwner) : TFloatField(AOwner, ftExtended) {}
TSingleField::TSingleField(TComponent* AOwner) : TFloatField(AOwner, ftSingle) {}
TBCDField::TBCDField(TComponent* AOwner) : TBCDField(AOwner, ftBCD) {}
TBCDField::TBCDField(TComponent* AOwner, TFieldType AType) : TFloatField(AOwner, AType) {}
TFMTBCDField::TFMTBCDField(TComponent* AOwner) : TBCDField(AOwner, ftFMTBcd) {}

// ---- Booleans ------------------------------------------------------------------------------------------------

TBooleanField::TBooleanField(TComponent* AOwner) : TField(AOwner, ftBoolean) {}

QString TBooleanField::TrueText() const
{
    // With no DisplayValues the words are True and False.
    if (FDisplayValues.isEmpty())
        return QStringLiteral("True");
    // With DisplayValues "Yes;No" the true word is "Yes" and the false word "No"; with no ';' the
    // whole text is the true word and the false word is empty.
    int p = FDisplayValues.indexOf(u';');
    return p < 0 ? FDisplayValues : FDisplayValues.left(p);
}

QString TBooleanField::FalseText() const
{
    if (FDisplayValues.isEmpty())
        return QStringLiteral("False");
    int p = FDisplayValues.indexOf(u';');
    return p < 0 ? QString() : FDisplayValues.mid(p + 1);
}

QVariant TBooleanField::Convert(const QVariant& V) const
{
    // A non-text value is true when nonzero or true as a boolean.
    if (V.typeId() != QMetaType::QString)
        return QVariant(V.toLongLong() != 0 || V.toBool());
    QString s = V.toString().trimmed();
    // A typed text matches when it is the start of a word, by AnsiSameText: "Y" matches "Yes"; an
    // empty word never matches.
    auto matches = [&s](const QString& Word) { return !Word.isEmpty() && AnsiSameText(Word.left(s.size()), s); };
    // The false words are tried first, so a prefix shared by both words reads as false: with
    // "Yes;Yellow", "Ye" gives false.
    if (matches(FalseText()) || matches(QStringLiteral("False")) || s == QStringLiteral("0"))
        return QVariant(false);
    if (matches(TrueText()) || matches(QStringLiteral("True")) || s == QStringLiteral("1"))
        return QVariant(true);
    // Any other text raises.
    ConvertError(V.toString(), QStringLiteral("boolean"));
}

QString TBooleanField::GetText(bool Display) const
{
    (void)Display;
    return AsBoolean() ? TrueText() : FalseText();
}

// ---- Dates ---------------------------------------------------------------------------------------------------

TDateTimeField::TDateTimeField(TComponent* AOwner) : TDateTimeField(AOwner, ftDateTime) {}

TDateTimeField::TDateTimeField(TComponent* AOwner, TFieldType AType) : TField(AOwner, AType) {}

QVariant TDateTimeField::Convert(const QVariant& V) const
{
    // A text is read by TryTextToDateTime, and a failure raises.
    if (V.typeId() == QMetaType::QString) {
        TDateTime d = 0;
        if (!TryTextToDateTime(V.toString(), d))
            ConvertError(V.toString(), QStringLiteral("date and time"));
        return QVariant(d);
    }
    // A QDateTime goes through QDateTimeToDateTime; a QDate is taken at the start of its day.
    if (V.typeId() == QMetaType::QDateTime)
        return QVariant(QDateTimeToDateTime(V.toDateTime()));
    if (V.typeId() == QMetaType::QDate)
        return QVariant(QDateTimeToDateTime(V.toDate().startOfDay()));
    // Any other value is taken as a day count.
    bool ok = false;
    double d = V.toDouble(&ok);
    if (!ok)
        ConvertError(V.toString(), QStringLiteral("date and time"));
    return QVariant(d);
}

QString TDateTimeField::GetText(bool Display) const
{
    // Display text uses DisplayFormat; text for editing follows the format settings for the
    // field's type.
    return DateTimeFieldText(AsDateTime(), DataType(), Display ? FDisplayFormat : QString());
}

TDateField::TDateField(TComponent* AOwner) : TDateTimeField(AOwner, ftDate) {}
TTimeField::TTimeField(TComponent* AOwner) : TDateTimeField(AOwner, ftTime) {}

QVariant TDateField::Convert(const QVariant& V) const
{
    // A date field keeps only the day: 45000.75 becomes 45000.
    return QVariant(DatePartOf(TDateTimeField::Convert(V).toDouble()));
}

QVariant TTimeField::Convert(const QVariant& V) const
{
    // A time field keeps only the fraction: 45000.75 becomes 0.75.
    return QVariant(TimePartOf(TDateTimeField::Convert(V).toDouble()));
}
TSQLTimeStampField::TSQLTimeStampField(TComponent* AOwner) : TDateTimeField(AOwner, ftTimeStamp) {}

// ---- Binary and blobs ----------------------------------------------------------------------------------------

TBinaryField::TBinaryField(TComponent* AOwner, TFieldType AType) : TField(AOwner, AType) {}

QVariant TBinaryField::Convert(const QVariant& V) const
{
    // A text is stored as its UTF-8 bytes.
    return QVariant(V.typeId() == QMetaType::QString ? V.toString().toUtf8() : V.toByteArray());
}

QString TBinaryField::GetText(bool Display) const
{
    (void)Display;
    // Binary fields show a label, for editing as well as for display.
    return QStringLiteral("(%1)").arg(DataType() == ftBytes ? QStringLiteral("Bytes") : QStringLiteral("VarBytes"));
}

TBytesField::TBytesField(TComponent* AOwner) : TBinaryField(AOwner, ftBytes) {}
TVarBytesField::TVarBytesField(TComponent* AOwner) : TBinaryField(AOwner, ftVarBytes) {}

TBlobField::TBlobField(TComponent* AOwner) : TBlobField(AOwner, ftBlob) {}

TBlobField::TBlobField(TComponent* AOwner, TFieldType AType) : TField(AOwner, AType) {}

QVariant TBlobField::Convert(const QVariant& V) const
{
    return QVariant(V.typeId() == QMetaType::QString ? V.toString().toUtf8() : V.toByteArray());
}

QString TBlobField::GetText(bool Display) const
{
    // Text for editing decodes the bytes as UTF-8; display text is a label.
    if (!Display)
        return Utf8ToText(AsBytes());
    return DataType() == ftGraphic ? QStringLiteral("(GRAPHIC)") : QStringLiteral("(BLOB)");
}

TMemoField::TMemoField(TComponent* AOwner) : TMemoField(AOwner, ftMemo) {}

TMemoField::TMemoField(TComponent* AOwner, TFieldType AType) : TBlobField(AOwner, AType) {}

QVariant TMemoField::Convert(const QVariant& V) const
{
    // Bytes are decoded as UTF-8, so a memo always stores text.
    return QVariant(V.typeId() == QMetaType::QByteArray ? Utf8ToText(V.toByteArray()) : V.toString());
}

QString TMemoField::GetText(bool Display) const
{
    // Text for editing is the memo's text; display text is a label.
    if (!Display)
        return GetAsVariant().toString();
    return DataType() == ftWideMemo ? QStringLiteral("(WIDEMEMO)") : QStringLiteral("(MEMO)");
}

TWideMemoField::TWideMemoField(TComponent* AOwner) : TMemoField(AOwner, ftWideMemo) {}

TGraphicField::TGraphicField(TComponent* AOwner) : TBlobField(AOwner, ftGraphic) {}

TField* CreateFieldOfType(TFieldType DataType, TComponent* AOwner)
{
    // The fixed-size character types share the string classes and ftFmtMemo shares the memo class;
    // any unlisted type gets a plain blob field.
    switch (DataType) {
    case ftString: case ftFixedChar: return new TStringField(AOwner);
    case ftWideString: case ftFixedWideChar: return new TWideStringField(AOwner);
    case ftGuid: return new TGuidField(AOwner);
    case ftSmallint: return new TSmallintField(AOwner);
    case ftShortint: return new TShortintField(AOwner);
    case ftInteger: return new TIntegerField(AOwner);
    case ftWord: return new TWordField(AOwner);
    case ftByte: return new TByteField(AOwner);
    case ftLongWord: return new TLongWordField(AOwner);
    case ftAutoInc: return new TAutoIncField(AOwner);
    case ftLargeint: return new TLargeintField(AOwner);
    case ftFloat: return new TFloatField(AOwner);
    case ftCurrency: return new TCurrencyField(AOwner);
    case ftExtended: return new TExtendedField(AOwner);
    case ftSingle: return new TSingleField(AOwner);
    case ftBCD: return new TBCDField(AOwner);
    case ftFMTBcd: return new TFMTBCDField(AOwner);
    case ftBoolean: return new TBooleanField(AOwner);
    case ftDate: return new TDateField(AOwner);
    case ftTime: return new TTimeField(AOwner);
    case ftDateTime: return new TDateTimeField(AOwner);
    case ftTimeStamp: return new TSQLTimeStampField(AOwner);
    case ftBytes: return new TBytesField(AOwner);
    case ftVarBytes: return new TVarBytesField(AOwner);
    case ftMemo: case ftFmtMemo: return new TMemoField(AOwner);
    case ftWideMemo: return new TWideMemoField(AOwner);
    case ftGraphic: return new TGraphicField(AOwner);
    default: return new TBlobField(AOwner);
    }
}

// ---- TFields and TFieldDefs ----------------------------------------------------------------------------------

TField* TFields::Fields(int Index) const
{
    // An index out of range raises EListError instead of reading past the list.
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FList[static_cast<std::size_t>(Index)];
}

TField* TFields::FindField(const QString& FieldName) const
{
    // The first field whose name matches by AnsiSameText; null when none does.
    for (TField* f : FList)
        if (AnsiSameText(f->FieldName(), FieldName))
            return f;
    return nullptr;
}

TField* TFields::FieldByName(const QString& FieldName) const
{
    TField* f = FindField(FieldName);
    // Unlike FindField, a missing name goes to DatabaseError instead of returning null.
    if (!f)
        DatabaseError(QStringLiteral("Field \"%1\" not found").arg(FieldName), FDataSet);
    return f;
}

int TFields::IndexOf(const TField* Field) const
{
    for (std::size_t i = 0; i < FList.size(); ++i)
        if (FList[i] == Field)
            return static_cast<int>(i);
    return -1;
}

void TFields::Add(TField* Field)
{
    // Duplicates are not checked.
    FList.push_back(Field);
}

void TFields::Remove(TField* Field)
{
    int i = IndexOf(Field);
    // Removing a field that is not in the list does nothing.
    if (i >= 0)
        FList.erase(FList.begin() + i);
}

void TFields::Move(int CurIndex, int NewIndex)
{
    // A field not in the list, or one already at the position, is left alone.
    if (CurIndex < 0 || CurIndex == NewIndex)
        return;
    TField* f = FList[static_cast<std::size_t>(CurIndex)];
    // The field is taken out before it is inserted, so NewIndex counts in the shortened list:
    // moving index 1 to 3 in a, b, c, d gives a, c, d, b.
    FList.erase(FList.begin() + CurIndex);
    FList.insert(FList.begin() + NewIndex, f);
}

TFieldDef::TFieldDef(const QString& AName, TFieldType ADataType, int ASize, bool ARequired, int AFieldNo)
    : FName(AName), FDataType(ADataType), FSize(ASize), FRequired(ARequired), FFieldNo(AFieldNo)
{
}

TFieldDef* TFieldDefs::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FItems[static_cast<std::size_t>(Index)].get();
}

int TFieldDefs::IndexOf(const QString& Name) const
{
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (AnsiSameText(FItems[i]->Name(), Name))
            return static_cast<int>(i);
    return -1;
}

TFieldDef* TFieldDefs::Find(const QString& Name) const
{
    int i = IndexOf(Name);
    // A missing name goes to DatabaseError instead of returning null.
    if (i < 0)
        DatabaseError(QStringLiteral("Field \"%1\" not found").arg(Name));
    return FItems[static_cast<std::size_t>(i)].get();
}

TFieldDef* TFieldDefs::Add(const QString& Name, TFieldType DataType, int Size, bool Required)
{
    // FieldNo counts from 1: Count() is read before the push, so the first definition gets 1.
    FItems.push_back(std::make_unique<TFieldDef>(Name, DataType, Size, Required, Count() + 1));
    return FItems.back().get();
}

TDataSet* TField::LookupDataSet() const
{
    // The cast relies on SetLookupDataSet, which accepts only a TDataSet.
    return static_cast<TDataSet*>(FLookupDataSet.data());
}

void TField::SetLookupDataSet(TDataSet* Value)
{
    FLookupDataSet = Value;
}
