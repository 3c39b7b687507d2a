#pragma once
// TDataSource joins a dataset to the controls; each control talks to it through a TDataLink, which has its own
// window of buffered records. Setting a link's ActiveRecord makes the fields read another buffered record
// without moving the cursor and without events, as a grid needs when it paints its rows.

#include "platform/db/DBTypes.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRef.h"

#include <functional>
#include <vector>

class TDataLink;

enum TDataEvent {
    deFieldChange, deRecordChange, deDataSetChange, deDataSetScroll, deLayoutChange, deUpdateRecord,
    deUpdateState, deCheckBrowseMode, dePropertyChange, deFieldListChange, deFocusControl
};

using TDataChangeEvent = std::function<void(TObject* Sender, TField* Field)>;

// The dataset property needs the whole dataset class.
Q_MOC_INCLUDE("platform/db/DB.h")

class TDataSource : public TComponent {
    Q_OBJECT
    Q_PROPERTY(TDataSet* DataSet READ DataSet WRITE SetDataSet)
public:
    explicit TDataSource(TComponent* AOwner = nullptr);
    ~TDataSource() override;

    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* Value);
    TDataSetState State() const { return FState; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool AutoEdit() const { return FAutoEdit; }
    void SetAutoEdit(bool Value) { FAutoEdit = Value; }
    // Puts the dataset into edit state when AutoEdit allows and it is browsing.
    void Edit();
    bool IsLinkedTo(const TDataSet* ADataSet) const;
    int LinkCount() const { return static_cast<int>(FLinks.size()); }

    TDataChangeEvent OnDataChange;
    TNotifyEvent OnStateChange;
    TNotifyEvent OnUpdateData;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TDataSet;
    friend class TDataLink;
    void DataEvent(TDataEvent Event, void* Info);
    void UpdateState();
    void AddLink(TDataLink* Link);
    void RemoveLink(TDataLink* Link);

    TDataSet* FDataSet = nullptr;
    std::vector<TDataLink*> FLinks;
    TDataSetState FState = dsInactive;
    bool FEnabled = true;
    bool FAutoEdit = true;
};

class TDataLink : public TPersistent {
public:
    TDataLink();
    ~TDataLink() override;

    TDataSource* DataSource() const { return FDataSource; }
    void SetDataSource(TDataSource* Value);
    TDataSet* DataSet() const;
    bool Active() const { return FActive; }
    bool Editing() const { return FEditing; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    bool DataSourceFixed() const { return FDataSourceFixed; }
    void SetDataSourceFixed(bool Value) { FDataSourceFixed = Value; }
    bool VisualControl() const { return FVisualControl; }
    void SetVisualControl(bool Value) { FVisualControl = Value; }

    // The record of this link's window that the fields read: 0 .. RecordCount - 1.
    int ActiveRecord() const;
    void SetActiveRecord(int Value);
    int BufferCount() const { return FBufferCount; }
    void SetBufferCount(int Value);
    // The dataset's record (0-based, as visible) that the window starts with.
    int FirstRecord() const { return FFirstRecord; }
    // Records in this link's window (at most BufferCount).
    int RecordCount() const;
    bool Bof() const;
    bool Eof() const;
    int MoveBy(int Distance);

    // Puts the dataset into edit state through the data source; true when the link is then editing.
    bool Edit();
    // Asks the link to write pending control data (UpdateData) before a post.
    void UpdateRecord();
    // Marks pending control data for the next UpdateRecord.
    void Modified() { FModified = true; }
    bool IsModified() const { return FModified; }

protected:
    virtual void ActiveChanged() {}
    virtual void CheckBrowseMode() {}
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    virtual void DataSetScrolled(int Distance);
    virtual void EditingChanged() {}
    virtual void FocusControl(TField** Field) { (void)Field; }
    virtual void LayoutChanged() { DataSetChanged(); }
    virtual void RecordChanged(TField* Field) { (void)Field; }
    virtual void UpdateData() {}
    void ResetModified() { FModified = false; }

private:
    friend class TDataSource;
    void DataEvent(TDataEvent Event, void* Info);
    void UpdateState();
    // Moves the window as little as needed to hold the cursor; with KeepRow, a record still current after the
    // change (rows added or removed elsewhere, the order changed) stays on the row it was shown on.
    void UpdateWindow(bool KeepRow = false);

    TDataSource* FDataSource = nullptr;
    int FFirstRecord = 0;
    // The current record after the last update, and the row of the window it was shown on.
    TBookmark FShownRecord;
    int FShownRow = 0;
    int FBufferCount = 1;
    bool FActive = false;
    bool FEditing = false;
    bool FReadOnly = false;
    bool FUpdating = false;
    bool FModified = false;
    bool FDataSourceFixed = false;
    bool FVisualControl = false;
};

// The link of a control that shows and edits one field.
class TFieldDataLink : public TDataLink {
public:
    TFieldDataLink() = default;

    TField* Field() const { return FField; }
    QString FieldName() const { return FFieldName; }
    void SetFieldName(const QString& Value);
    TComponent* Control() const { return FControl; }
    void SetControl(TComponent* Value) { FControl = Value; }
    // Asked to give the control the focus when the field wants it (a required field left empty on post); answers
    // false when the control cannot take it. The data-aware controls set it together with Control.
    std::function<bool()> OnFocusControl;
    bool CanModify() const;
    // Drops pending control data and shows the field's value again.
    void Reset();

    TNotifyEvent OnDataChange;
    TNotifyEvent OnUpdateData;
    TNotifyEvent OnEditingChange;
    TNotifyEvent OnActiveChange;

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void FocusControl(TField** Field) override;
    void LayoutChanged() override;
    void RecordChanged(TField* Field) override;
    void UpdateData() override;

private:
    void UpdateField();
    void SetField(TField* Value);

    TComponentRef<TField> FField;
    QString FFieldName;
    TComponent* FControl = nullptr;
};
