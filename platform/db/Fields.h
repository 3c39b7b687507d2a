/*
 * Declares the column objects of a dataset: a TField subclass for each storage type, from strings
 * and integers of several widths to floats, booleans, dates, byte arrays and blobs. A field's
 * value passes as a QVariant through GetAsVariant and SetAsVariant, with virtual As... accessors
 * for typed reads and writes. Subclasses change behaviour by overriding Convert to coerce incoming
 * values, GetText to produce edit or display text, and DefaultWidth to size their column.
 * CreateFieldOfType maps a column's TFieldType to one of these classes. TFields keeps a dataset's
 * fields in order, and only TDataSet and TField may change it; TFieldDefs owns the TFieldDef
 * records that describe the columns themselves.
 */
#pragma once
// The field family: one TField per column of a dataset, typed by class, reading and writing the dataset's
// active record; and the field definitions a dataset reports for its columns.

#include "platform/db/DBTypes.h"
#include "platform/core/Component.h"

#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

using TFieldNotifyEvent = std::function<void(TField* Sender)>;
using TFieldGetTextEvent = std::function<void(TField* Sender, QString& Text, bool DisplayText)>;
using TFieldSetTextEvent = std::function<void(TField* Sender, const QString& Text)>;

// Q_MOC_INCLUDE puts DB.h into the moc output only, so the DataSet property sees the complete
// TDataSet type there while this header needs just the name.
Q_MOC_INCLUDE("platform/db/DB.h")

class TField : public TComponent {
    Q_OBJECT
    Q_PROPERTY(TDataSet* DataSet READ DataSet WRITE SetDataSet)
    Q_PROPERTY(QString FieldName READ FieldName WRITE SetFieldName)
    Q_PROPERTY(QString DisplayLabel READ DisplayLabel WRITE SetDisplayLabel)
    Q_PROPERTY(int Size READ Size WRITE SetSize)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
public:
    explicit TField(TComponent* AOwner = nullptr);
    ~TField() override;

    TDataSet* DataSet() const { return FDataSet; }
    // Attaches the field to a closed dataset's field list (a persistent field), or detaches it with nullptr.
    void SetDataSet(TDataSet* Value);

    QString FieldName() const { return FFieldName; }
    void SetFieldName(const QString& Value);
    TFieldKind FieldKind() const { return FFieldKind; }
    void SetFieldKind(TFieldKind Value);
    TFieldType DataType() const { return FDataType; }
    // 1-based column of the dataset's record; 0 for calculated and lookup fields.
    int FieldNo() const { return FFieldNo; }
    int Index() const;
    void SetIndex(int Value);
    int Size() const { return FSize; }
    void SetSize(int Value);
    // Both calculated kinds count, so an fkInternalCalc field answers true here just as an
    // fkCalculated one does.
    bool Calculated() const { return FFieldKind == fkCalculated || FFieldKind == fkInternalCalc; }
    bool Lookup() const { return FFieldKind == fkLookup; }

    // An empty label falls back to the field name: a field named "QTY" with no label shows "QTY".
    QString DisplayLabel() const { return FDisplayLabel.isEmpty() ? FFieldName : FDisplayLabel; }
    void SetDisplayLabel(const QString& Value) { FDisplayLabel = Value; }
    QString DisplayName() const { return DisplayLabel(); }
    // A width of 0 or less means the class default, so a TSmallintField with no width set reports
    // 6 and a TDateTimeField reports 18.
    int DisplayWidth() const { return FDisplayWidth > 0 ? FDisplayWidth : DefaultWidth(); }
    void SetDisplayWidth(int Value) { FDisplayWidth = Value; }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value) { FAlignment = Value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    bool Required() const { return FRequired; }
    void SetRequired(bool Value) { FRequired = Value; }
    QString EditMask() const { return FEditMask; }
    void SetEditMask(const QString& Value) { FEditMask = Value; }

    // The dataset is open, the field writable and the dataset modifiable.
    bool CanModify() const;
    // A character that may be typed into the field's text.
    virtual bool IsValidChar(QChar Ch) const;
    // Asks the controls to focus the one that edits this field.
    void FocusControl();

    bool IsNull() const;
    // Clearing is an assignment of an empty QVariant, so it takes the same SetValue and
    // SetAsVariant path as any other write.
    void Clear() { SetValue(QVariant()); }
    // Value and AsVariant both read through the virtual GetAsVariant, and SetValue forwards to
    // SetAsVariant, so each pair names a single operation.
    QVariant Value() const { return GetAsVariant(); }
    void SetValue(const QVariant& V) { SetAsVariant(V); }
    QVariant AsVariant() const { return GetAsVariant(); }
    void SetAsVariant(const QVariant& V);
    // Value converted to this field's type; raises EConvertError when it cannot be.
    QVariant ConvertValue(const QVariant& V) const { return Convert(V); }
    // The value before the current edit (the stored one), Null for a new record.
    QVariant OldValue() const;

    // The typed accessors are virtual so each field class can read and write in its own type;
    // AsCurrency and SetAsCurrency below simply forward to the float pair.
    virtual QString AsString() const;
    virtual void SetAsString(const QString& V);
    virtual int AsInteger() const;
    virtual void SetAsInteger(int V);
    virtual qint64 AsLargeInt() const;
    virtual void SetAsLargeInt(qint64 V);
    virtual double AsFloat() const;
    virtual void SetAsFloat(double V);
    double AsCurrency() const { return AsFloat(); }
    void SetAsCurrency(double V) { SetAsFloat(V); }
    virtual bool AsBoolean() const;
    virtual void SetAsBoolean(bool V);
    virtual TDateTime AsDateTime() const;
    virtual void SetAsDateTime(TDateTime V);
    virtual QByteArray AsBytes() const;
    virtual void SetAsBytes(const QByteArray& V);

    // Text as the user edits it (OnGetText with DisplayText false) and as it is shown.
    QString Text() const;
    void SetText(const QString& V);
    // EditText and SetEditText are aliases of Text and SetText.
    QString EditText() const { return Text(); }
    void SetEditText(const QString& V) { SetText(V); }
    QString DisplayText() const;

    TDataSet* LookupDataSet() const;
    void SetLookupDataSet(TDataSet* Value);
    QString LookupKeyFields() const { return FLookupKeyFields; }
    void SetLookupKeyFields(const QString& Value) { FLookupKeyFields = Value; }
    QString LookupResultField() const { return FLookupResultField; }
    void SetLookupResultField(const QString& Value) { FLookupResultField = Value; }
    QString KeyFields() const { return FKeyFields; }
    void SetKeyFields(const QString& Value) { FKeyFields = Value; }

    // OnGetText receives Text by reference, so a handler replaces the text it is handed rather
    // than returning a new one.
    TFieldGetTextEvent OnGetText;
    TFieldSetTextEvent OnSetText;
    TFieldNotifyEvent OnValidate;
    TFieldNotifyEvent OnChange;

protected:
    // Lets each subclass fix its DataType at construction; SetDataType is also protected, so
    // outside code can read the type but cannot change it.
    TField(TComponent* AOwner, TFieldType AType);
    void SetDataType(TFieldType Value) { FDataType = Value; }
    // Converts a value of any type into this field's type; raises EConvertError when it cannot.
    virtual QVariant Convert(const QVariant& V) const;
    virtual QVariant GetAsVariant() const;
    // The text of a non-null value: for editing (Display false) or showing.
    virtual QString GetText(bool Display) const;
    // DisplayWidth falls back to this value whenever no positive width has been set.
    virtual int DefaultWidth() const { return 10; }
    // Marked noreturn, so a Convert override can end a failing branch with this call and needs no
    // value after it.
    [[noreturn]] void ConvertError(const QString& Text, const QString& TypeName) const;

private:
    // FFieldNo has no setter, so only TField's own code and its friend TDataSet can assign a field
    // its column number.
    friend class TDataSet;
    QString GetTextEvent(bool Display) const;

    TDataSet* FDataSet = nullptr;
    QString FFieldName;
    QString FDisplayLabel;
    QString FEditMask;
    QString FLookupKeyFields;
    QString FLookupResultField;
    QString FKeyFields;
    // A QPointer becomes null by itself when the component it points to is destroyed, so the
    // lookup reference never dangles.
    QPointer<TComponent> FLookupDataSet;
    TFieldKind FFieldKind = fkData;
    TFieldType FDataType = ftUnknown;
    TAlignment FAlignment = taLeftJustify;
    int FFieldNo = 0;
    int FSize = 0;
    int FDisplayWidth = 0;
    bool FVisible = true;
    bool FReadOnly = false;
    bool FRequired = false;
};

class TStringField : public TField {
    Q_OBJECT
public:
    explicit TStringField(TComponent* AOwner = nullptr);
    bool FixedChar() const { return FFixedChar; }
    void SetFixedChar(bool Value) { FFixedChar = Value; }

protected:
    // Lets TWideStringField and TGuidField reuse the string behaviour while passing their own
    // DataType.
    TStringField(TComponent* AOwner, TFieldType AType);
    QVariant Convert(const QVariant& V) const override;
    // Size 0 means no declared length and falls back to 20 characters; a Size of 35 gives a
    // default width of 35.
    int DefaultWidth() const override { return Size() > 0 ? Size() : 20; }

private:
    bool FFixedChar = false;
};

class TWideStringField : public TStringField {
    Q_OBJECT
public:
    explicit TWideStringField(TComponent* AOwner = nullptr);
};

class TGuidField : public TStringField {
    Q_OBJECT
public:
    explicit TGuidField(TComponent* AOwner = nullptr);

protected:
    int DefaultWidth() const override { return 38; }
};

// Its constructor is protected, so only the integer, large-integer and float subclasses can be
// created.
class TNumericField : public TField {
    Q_OBJECT
public:
    const QString& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& Value) { FDisplayFormat = Value; }
    QString EditFormat() const { return FEditFormat; }
    void SetEditFormat(const QString& Value) { FEditFormat = Value; }
    bool IsValidChar(QChar Ch) const override;
    // The plain number, without the display or edit format.
    QString AsString() const override;

protected:
    TNumericField(TComponent* AOwner, TFieldType AType);
    QString GetText(bool Display) const override;

private:
    QString FDisplayFormat;
    QString FEditFormat;
};

class TIntegerField : public TNumericField {
    Q_OBJECT
public:
    explicit TIntegerField(TComponent* AOwner = nullptr);

protected:
    // Lets the narrower and unsigned integer classes share this Convert while passing their own
    // DataType.
    TIntegerField(TComponent* AOwner, TFieldType AType);
    QVariant Convert(const QVariant& V) const override;
    int DefaultWidth() const override { return 11; }
    qint64 FMinValue;
    qint64 FMaxValue;
};

class TSmallintField : public TIntegerField {
    Q_OBJECT
public:
    explicit TSmallintField(TComponent* AOwner = nullptr);

protected:
    int DefaultWidth() const override { return 6; }
};

class TShortintField : public TIntegerField {
    Q_OBJECT
public:
    explicit TShortintField(TComponent* AOwner = nullptr);

protected:
    int DefaultWidth() const override { return 4; }
};

class TWordField : public TIntegerField {
    Q_OBJECT
public:
    explicit TWordField(TComponent* AOwner = nullptr);

protected:
    int DefaultWidth() const override { return 5; }
};

class TByteField : public TIntegerField {
    Q_OBJECT
public:
    explicit TByteField(TComponent* AOwner = nullptr);

protected:
    int DefaultWidth() const override { return 3; }
};

// Keeps TIntegerField's default width of 11.
class TLongWordField : public TIntegerField {
    Q_OBJECT
public:
    explicit TLongWordField(TComponent* AOwner = nullptr);
};

// Keeps TIntegerField's default width of 11.
class TAutoIncField : public TIntegerField {
    Q_OBJECT
public:
    explicit TAutoIncField(TComponent* AOwner = nullptr);
};

class TLargeintField : public TNumericField {
    Q_OBJECT
public:
    explicit TLargeintField(TComponent* AOwner = nullptr);

protected:
    QVariant Convert(const QVariant& V) const override;
    int DefaultWidth() const override { return 15; }
};

class TFloatField : public TNumericField {
    Q_OBJECT
public:
    explicit TFloatField(TComponent* AOwner = nullptr);
    bool Currency() const { return FCurrency; }
    void SetCurrency(bool Value) { FCurrency = Value; }
    int Precision() const { return FPrecision; }
    void SetPrecision(int Value) { FPrecision = Value; }
    QString AsString() const override;

protected:
    // Lets the currency, extended, single and BCD classes share this Convert and GetText while
    // passing their own DataType.
    TFloatField(TComponent* AOwner, TFieldType AType);
    QVariant Convert(const QVariant& V) const override;
    QString GetText(bool Display) const override;

private:
    bool FCurrency = false;
    int FPrecision = 15;
};

class TCurrencyField : public TFloatField {
    Q_OBJECT
public:
    explicit TCurrencyField(TComponent* AOwner = nullptr);
};

class TExtendedField : public TFloatField {
    Q_OBJECT
public:
    explicit TExtendedField(TComponent* AOwner = nullptr);
};

class TSingleField : public TFloatField {
    Q_OBJECT
public:
    explicit TSingleField(TComponent* AOwner = nullptr);
};

// Fixed-point numbers; kept as doubles, which carry the 15 digits the grid and the report show.
class TBCDField : public TFloatField {
    Q_OBJECT
public:
    explicit TBCDField(TComponent* AOwner = nullptr);

protected:
    // Lets TFMTBCDField keep the BCD behaviour under its own DataType.
    TBCDField(TComponent* AOwner, TFieldType AType);
};

class TFMTBCDField : public TBCDField {
    Q_OBJECT
public:
    explicit TFMTBCDField(TComponent* AOwner = nullptr);
};

class TBooleanField : public TField {
    Q_OBJECT
public:
    explicit TBooleanField(TComponent* AOwner = nullptr);
    // "TrueText;FalseText"; empty means the run-time's words "True" and "False".
    QString DisplayValues() const { return FDisplayValues; }
    void SetDisplayValues(const QString& Value) { FDisplayValues = Value; }

protected:
    QVariant Convert(const QVariant& V) const override;
    QString GetText(bool Display) const override;
    int DefaultWidth() const override { return 5; }

private:
    QString TrueText() const;
    QString FalseText() const;
    QString FDisplayValues;
};

class TDateTimeField : public TField {
    Q_OBJECT
public:
    explicit TDateTimeField(TComponent* AOwner = nullptr);
    QString DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& Value) { FDisplayFormat = Value; }

protected:
    TDateTimeField(TComponent* AOwner, TFieldType AType);
    QVariant Convert(const QVariant& V) const override;
    QString GetText(bool Display) const override;
    int DefaultWidth() const override { return 18; }

private:
    QString FDisplayFormat;
};

class TDateField : public TDateTimeField {
    Q_OBJECT
public:
    explicit TDateField(TComponent* AOwner = nullptr);

protected:
    // Holds the day only: a time of day is dropped.
    QVariant Convert(const QVariant& V) const override;
    int DefaultWidth() const override { return 10; }
};

class TTimeField : public TDateTimeField {
    Q_OBJECT
public:
    explicit TTimeField(TComponent* AOwner = nullptr);

protected:
    // Holds the time of day only: the day is dropped.
    QVariant Convert(const QVariant& V) const override;
    int DefaultWidth() const override { return 10; }
};

class TSQLTimeStampField : public TDateTimeField {
    Q_OBJECT
public:
    explicit TSQLTimeStampField(TComponent* AOwner = nullptr);
};

// Only a protected constructor, so TBytesField and TVarBytesField are the concrete byte classes.
class TBinaryField : public TField {
    Q_OBJECT
protected:
    TBinaryField(TComponent* AOwner, TFieldType AType);
    QVariant Convert(const QVariant& V) const override;
    QString GetText(bool Display) const override;
};

class TBytesField : public TBinaryField {
    Q_OBJECT
public:
    explicit TBytesField(TComponent* AOwner = nullptr);
};

class TVarBytesField : public TBinaryField {
    Q_OBJECT
public:
    explicit TVarBytesField(TComponent* AOwner = nullptr);
};

class TBlobField : public TField {
    Q_OBJECT
public:
    explicit TBlobField(TComponent* AOwner = nullptr);
    // BlobType is DataType under another name, so setting it changes the field's DataType as well.
    TBlobType BlobType() const { return DataType(); }
    void SetBlobType(TBlobType Value) { SetDataType(Value); }
    // The stored picture carries the old paradox graphic header; never the case for our engines.
    bool GraphicHeader() const { return FGraphicHeader; }
    void SetGraphicHeader(bool Value) { FGraphicHeader = Value; }
    // Measures the value by building the whole byte array through AsBytes.
    int BlobSize() const { return static_cast<int>(AsBytes().size()); }

protected:
    // Lets TMemoField and TGraphicField reuse the blob behaviour under their own DataType.
    TBlobField(TComponent* AOwner, TFieldType AType);
    QVariant Convert(const QVariant& V) const override;
    QString GetText(bool Display) const override;

private:
    bool FGraphicHeader = false;
};

class TMemoField : public TBlobField {
    Q_OBJECT
public:
    explicit TMemoField(TComponent* AOwner = nullptr);

protected:
    // Lets TWideMemoField keep the memo behaviour under its own DataType.
    TMemoField(TComponent* AOwner, TFieldType AType);
    QVariant Convert(const QVariant& V) const override;
    QString GetText(bool Display) const override;
};

class TWideMemoField : public TMemoField {
    Q_OBJECT
public:
    explicit TWideMemoField(TComponent* AOwner = nullptr);
};

class TGraphicField : public TBlobField {
    Q_OBJECT
public:
    explicit TGraphicField(TComponent* AOwner = nullptr);
};

// The field class the dataset creates for a column of DataType.
TField* CreateFieldOfType(TFieldType DataType, TComponent* AOwner);

// The fields of a dataset in their order.
class TFields {
public:
    // The owning dataset is fixed at construction; the list starts empty.
    explicit TFields(TDataSet* ADataSet) : FDataSet(ADataSet) {}
    int Count() const { return static_cast<int>(FList.size()); }
    TField* Fields(int Index) const;
    TField* operator[](int Index) const { return Fields(Index); }
    TField* FindField(const QString& FieldName) const;
    TField* FieldByName(const QString& FieldName) const;
    int IndexOf(const TField* Field) const;
    TDataSet* DataSet() const { return FDataSet; }

private:
    // Only TDataSet and TField can add, remove or reorder entries, so every other user of TFields
    // sees a read-only list.
    friend class TDataSet;
    friend class TField;
    void Add(TField* Field);
    void Remove(TField* Field);
    void Move(int CurIndex, int NewIndex);

    TDataSet* FDataSet;
    std::vector<TField*> FList;
};

// Name, Size and FieldNo are fixed at construction; only Required, DataType, ReadOnly and
// DeclaredType can change later.
class TFieldDef {
public:
    TFieldDef(const QString& AName, TFieldType ADataType, int ASize, bool ARequired, int AFieldNo);
    QString Name() const { return FName; }
    TFieldType DataType() const { return FDataType; }
    int Size() const { return FSize; }
    bool Required() const { return FRequired; }
    void SetRequired(bool Value) { FRequired = Value; }
    void SetDataType(TFieldType Value) { FDataType = Value; }
    int FieldNo() const { return FFieldNo; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    // The declared type the engine reported (empty when it has none).
    QString DeclaredType() const { return FDeclaredType; }
    void SetDeclaredType(const QString& Value) { FDeclaredType = Value; }

private:
    QString FName;
    QString FDeclaredType;
    TFieldType FDataType;
    int FSize;
    bool FRequired;
    int FFieldNo;
    bool FReadOnly = false;
};

// Owns its definitions through unique_ptr, so the pointers that Items, Find and Add return stay
// valid when the vector grows, because only the unique_ptrs move.
class TFieldDefs {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    TFieldDef* Items(int Index) const;
    TFieldDef* operator[](int Index) const { return Items(Index); }
    int IndexOf(const QString& Name) const;
    TFieldDef* Find(const QString& Name) const;
    // Returns the new definition, which this list keeps owning.
    TFieldDef* Add(const QString& Name, TFieldType DataType, int Size = 0, bool Required = false);
    // Destroys every definition, so any pointer obtained earlier from Items, Find or Add dangles
    // afterwards.
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TFieldDef>> FItems;
};
