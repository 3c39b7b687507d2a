#pragma once
// The class library's lookup list: a list box over a list dataset that shows the list fields of the records around
// the list dataset's current record, one row a record, and chooses one record by the value of its key field.
// The popup form is the drop-down that an in-place editor opens under itself.

#include "platform/db/DB.h"
#include "platform/core/ComponentRef.h"
#include "platform/vcl/Grids.h"

#include <QElapsedTimer>
#include <QVariant>
#include <memory>
#include <vector>

class QScrollBar;
class TDBLookupControl;

// The lookup control's link to its list dataset; the control follows the dataset's changes through it.
class TLookupListLink : public TDataLink {
public:
    explicit TLookupListLink(TDBLookupControl* Control) : FControl(Control) {}

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void DataSetScrolled(int Distance) override;

private:
    TDBLookupControl* FControl;
};

class TDBLookupControl : public TCustomControl {
    Q_OBJECT
    Q_PROPERTY(TDataSource* ListSource READ ListSource WRITE SetListSource)
    Q_PROPERTY(QString KeyField READ KeyField WRITE SetKeyField)
    Q_PROPERTY(QString ListField READ ListField WRITE SetListField)
public:
    explicit TDBLookupControl(TComponent* AOwner = nullptr);
    ~TDBLookupControl() override;

    TDataSource* ListSource() const { return FListLink->DataSource(); }
    void SetListSource(TDataSource* Value);
    QString KeyField() const { return FKeyFieldName; }
    void SetKeyField(const QString& Value);
    // One or more ";"-separated field names, one column each.
    QString ListField() const { return FListFieldName; }
    void SetListField(const QString& Value);
    // The key of the chosen record; Null for none. Setting it makes that record the list dataset's current one.
    QVariant KeyValue() const { return FKeyValue; }
    void SetKeyValue(const QVariant& Value);

    TDataLink* ListLink() const { return FListLink.get(); }
    // The list source's dataset is open and the key and list fields exist in it.
    bool ListActive() const { return FListActive; }
    // The key field and the list fields found in the list dataset; nullptr and empty while the list is not active.
    TField* ListKeyField() const { return FListActive ? FKeyField.data() : nullptr; }
    std::vector<TField*> ListFields() const;

    // The height of a line of text in the control's font.
    virtual int GetTextHeight() const;

protected:
    friend class TLookupListLink;
    virtual void ListLinkActiveChanged();
    virtual void ListLinkDataChanged() { Invalidate(); }
    virtual void KeyValueChanged() { Invalidate(); }
    // Makes the list dataset's current record the chosen one.
    void SelectCurrent();
    // Moves the list dataset to the record of KeyValue; false when there is none.
    bool LocateKey();

private:
    void ResolveFields();

    std::unique_ptr<TLookupListLink> FListLink;
    QString FKeyFieldName;
    QString FListFieldName;
    TComponentRef<TField> FKeyField;
    std::vector<TComponentRef<TField>> FListFields;
    QVariant FKeyValue;
    bool FListActive = false;
};

// The list box form: RowCount rows with a scroll bar for the records beyond them, keys and the mouse to choose,
// typing to search the first list field.
class TDBLookupListBox : public TDBLookupControl {
    Q_OBJECT
    Q_PROPERTY(int RowCount READ RowCount WRITE SetRowCount)
public:
    explicit TDBLookupListBox(TComponent* AOwner = nullptr);

    // The rows the list shows; setting it sizes the list to them.
    int RowCount() const { return FRowCount; }
    void SetRowCount(int Value);
    // The records shown now (at most RowCount) and the row of the list dataset's current record among them.
    int RecordCount() const { return ListActive() ? ListLink()->RecordCount() : 0; }
    int RecordIndex() const { return ListActive() ? ListLink()->ActiveRecord() : 0; }
    // The rows' area: inside the frame, left of the scroll bar.
    TRect ClientRect() const override;

protected:
    void Paint() override;
    bool WidgetEvent(QEvent* Event) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    void Resize() override;
    void ListLinkActiveChanged() override;
    void ListLinkDataChanged() override;
    // Chooses the record of the row at client point X, Y.
    void SelectItemAt(int X, int Y);
    // The width of the frame around the rows.
    static constexpr int FrameWidth = 1;

private:
    void UpdateScrollBar();
    void ScrollTo(int FirstRecord);
    void PlaceScrollBar();

    QScrollBar* FScrollBar = nullptr;
    int FRowCount = 7;
    bool FScrolling = false;
    QString FSearchText;
    QElapsedTimer FSearchTime;
};

// The drop-down form of the lookup list: a window of its own, shown by an in-place editor, which hears of the
// mouse release, Enter, Escape and a click elsewhere through the popup events.
class TPopupDataList : public TDBLookupListBox, public TPopupListEvents {
    Q_OBJECT
public:
    explicit TPopupDataList(TComponent* AOwner = nullptr);

protected:
    bool WidgetEvent(QEvent* Event) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
};
