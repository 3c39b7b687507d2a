#pragma once
// The class library's data-aware controls: an edit, a memo, a check box and a label that show one field of the
// data source's current record. The editing ones put the dataset into edit state when the user starts to type
// (as the data source's AutoEdit allows), write their text into the field when the focus leaves them or the
// record is posted, and give the field's value back on Escape. A value the field refuses stays in the control,
// which takes the focus back, and the field keeps its old value.

#include "platform/db/DB.h"
#include "platform/vcl/StdCtrls.h"

#include <memory>

class TWinControl;

// Makes Control the control of Link: when the link's field asks for the focus (a required field left empty on
// post), Control takes it if it can; once Control is freed it takes nothing.
void SetDataLinkControl(TFieldDataLink& Link, TWinControl* Control);
// Whether the link's field can be written now: the dataset is in edit or insert state and the field and link
// allow changes.
bool FieldLinkEditing(const TFieldDataLink& Link);
// Puts the dataset into edit state through the data source when the field may be changed; true when the field
// can then be written.
bool FieldLinkEdit(TFieldDataLink& Link);

class TDBEdit : public TEdit {
    Q_OBJECT
    Q_PROPERTY(TDataSource* DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
public:
    explicit TDBEdit(TComponent* AOwner = nullptr);
    ~TDBEdit() override;

    TDataSource* DataSource() const { return FDataLink->DataSource(); }
    virtual void SetDataSource(TDataSource* Value);
    QString DataField() const { return FDataLink->FieldName(); }
    virtual void SetDataField(const QString& Value);
    TField* Field() const { return FDataLink->Field(); }
    // The control's own flag; the text can be typed into only while the record is edited as well.
    bool ReadOnly() const override { return FDataLink->ReadOnly(); }
    void SetReadOnly(bool V) override;
    TFieldDataLink* DataLink() const { return FDataLink.get(); }

protected:
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    void Change() override;
    void DoEnter() override;
    void DoExit() override;
    // Writes the text into the field as the focus leaves; a refused value keeps the text and gets the focus back.
    void WriteOnExit();
    virtual void DataChange();
    virtual void UpdateData();
    void ActiveChange();
    void EditingChange();
    bool IsFocusedForEdit() const { return FFocused; }

private:
    void SetFocused(bool Value);
    void ShowAlignment();

    std::unique_ptr<TFieldDataLink> FDataLink;
    TAlignment FAlignment = taLeftJustify;
    bool FFocused = false;
    bool FCtrlKey = false;
};

class TDBMemo : public TMemo {
    Q_OBJECT
    Q_PROPERTY(TDataSource* DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
public:
    explicit TDBMemo(TComponent* AOwner = nullptr);
    ~TDBMemo() override;

    TDataSource* DataSource() const { return FDataLink->DataSource(); }
    virtual void SetDataSource(TDataSource* Value);
    QString DataField() const { return FDataLink->FieldName(); }
    virtual void SetDataField(const QString& Value);
    TField* Field() const { return FDataLink->Field(); }
    bool ReadOnly() const override { return FDataLink->ReadOnly(); }
    void SetReadOnly(bool V) override;
    TFieldDataLink* DataLink() const { return FDataLink.get(); }

protected:
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    void Change() override;
    void DoEnter() override;
    void DoExit() override;
    void WriteOnExit();
    virtual void DataChange();
    virtual void UpdateData();
    void EditingChange();

private:
    void SetFocused(bool Value);

    std::unique_ptr<TFieldDataLink> FDataLink;
    bool FFocused = false;
    bool FCtrlKey = false;
};

class TDBCheckBox : public TCheckBox {
    Q_OBJECT
    Q_PROPERTY(TDataSource* DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(QString ValueChecked READ ValueChecked WRITE SetValueChecked)
    Q_PROPERTY(QString ValueUnchecked READ ValueUnchecked WRITE SetValueUnchecked)
public:
    explicit TDBCheckBox(TComponent* AOwner = nullptr);
    ~TDBCheckBox() override;

    TDataSource* DataSource() const { return FDataLink->DataSource(); }
    virtual void SetDataSource(TDataSource* Value);
    QString DataField() const { return FDataLink->FieldName(); }
    virtual void SetDataField(const QString& Value);
    TField* Field() const { return FDataLink->Field(); }
    bool ReadOnly() const { return FDataLink->ReadOnly(); }
    void SetReadOnly(bool V) { FDataLink->SetReadOnly(V); }
    // For a field that is not Boolean: the texts (";"-separated, without regard to case) that mean checked and
    // unchecked; the first of each is written.
    QString ValueChecked() const { return FValueCheck; }
    void SetValueChecked(const QString& Value);
    QString ValueUnchecked() const { return FValueUncheck; }
    void SetValueUnchecked(const QString& Value);
    TFieldDataLink* DataLink() const { return FDataLink.get(); }

    // Toggles only when the record can be edited; the field is written when the focus leaves.
    void Toggle() override;

protected:
    void KeyPress(QChar& Key) override;
    void DoExit() override;
    virtual void DataChange();
    virtual void UpdateData();

private:
    TCheckBoxState GetFieldState() const;

    std::unique_ptr<TFieldDataLink> FDataLink;
    QString FValueCheck;
    QString FValueUncheck;
};

// A label that shows the field's display text.
class TDBText : public TCustomLabel {
    Q_OBJECT
    Q_PROPERTY(TDataSource* DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
public:
    explicit TDBText(TComponent* AOwner = nullptr);
    ~TDBText() override;

    TDataSource* DataSource() const { return FDataLink->DataSource(); }
    void SetDataSource(TDataSource* Value) { FDataLink->SetDataSource(Value); }
    QString DataField() const { return FDataLink->FieldName(); }
    void SetDataField(const QString& Value) { FDataLink->SetFieldName(Value); }
    TField* Field() const { return FDataLink->Field(); }
    TFieldDataLink* DataLink() const { return FDataLink.get(); }

protected:
    QString GetLabelText() const override;

private:
    std::unique_ptr<TFieldDataLink> FDataLink;
};

// Makes the data-aware controls known to the form-description loader.
void RegisterDBCtrlsFormClasses();
