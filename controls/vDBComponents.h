#pragma once
// What the library's data-aware controls share: a data link that reports the dataset's state changes as events,
// the kinds of dataset buttons with their enabled rules and actions, the dataset button, and the naming and
// showing of a control after its field. The controls themselves, which build on this, each have a pair of
// files of their own (vDBComponents_Edit.h and its siblings).

#include "controls/vImprovedComps_Button.h"
#include "platform/db/DB.h"

#include <QPointer>
#include <memory>

class TControl;

// The dataset's state changes as events, each with the link as Sender and run after the link's own handling.
class TvDataLink : public TDataLink {
public:
    TvDataLink(TNotifyEvent ActiveChEvent, TNotifyEvent EditingChEvent, TNotifyEvent DataSetChEvent);

    // True without a data source, or while the dataset is in edit or insert state; unlike the inherited flag it
    // ignores the link's read-only state.
    bool Editing() const;

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void DataSetChanged() override;

private:
    TNotifyEvent FActiveChEvent;
    TNotifyEvent FEditingChEvent;
    TNotifyEvent FDataSetChEvent;
};

// In a namespace only so that the form loader knows the enumeration by name; the code uses it unqualified.
namespace vDBComponentsTypes {
Q_NAMESPACE
enum TvDBButtonType {
    btFirst, btPrior, btNext, btLast, btAdd, btInsert, btDuplic, btEdit, btDelete, btPost, btCancel, btEnaIfEdit,
    btEnaIfNew, btEnaIfBrowse, btEnaIfNotEmpty, btEnaIfCanModify, btEnaIfBrowseCanEdit, btEnaIfBrowseNotEmpty
};
Q_ENUM_NS(TvDBButtonType)
} // namespace vDBComponentsTypes
using vDBComponentsTypes::TvDBButtonType;
using enum vDBComponentsTypes::TvDBButtonType;

// Whether a button of ButtonType can act on Link's dataset now; false for a missing or inactive link and when
// the rule cannot be evaluated.
bool IsDBButtonEnabled(const TvDataLink* Link, TvDBButtonType ButtonType);
// The dataset action of ButtonType. A delete acts only while its rule allows it, so that a click that reaches a
// button whose state has not caught up never deletes a record in the middle of an edit.
void DoDBButtonAction(TvDataLink* Link, TvDBButtonType ButtonType);
// While designing only: names Component Prefix + FieldName ("NoDataField" when empty), with a number added when
// the name is taken; after a bounded number of refused names the old name stays.
void RenameByDefaultPrefix(TComponent* Component, const QString& Prefix, const QString& FieldName);
// Shows or hides Control after its field's Visible flag, as the configuration's two switches allow.
void SetVisibilityFromField(TControl* Control, TDataSource* DataSource, const QString& FieldName);

// A button that acts on its data source's dataset before its OnClick and enables itself by its kind's rule.
class TvDBMoveButton : public TvButton {
    Q_OBJECT
    Q_PROPERTY(TvDBButtonType ButtonType READ ButtonType WRITE SetButtonType)
    Q_PROPERTY(bool EnabledAll READ EnabledAll WRITE SetEnabledAll)
    Q_PROPERTY(bool SkipDBAction READ SkipDBAction WRITE SetSkipDBAction)
    Q_PROPERTY(TDataSource* DataSource READ DataSource WRITE SetDataSource)
public:
    explicit TvDBMoveButton(TComponent* AOwner = nullptr);
    ~TvDBMoveButton() override;

    // Takes effect at the next change of the dataset.
    TvDBButtonType ButtonType() const { return FButtonType; }
    void SetButtonType(TvDBButtonType Value) { FButtonType = Value; }
    bool EnabledAll() const { return FEnabledAll; }
    void SetEnabledAll(bool Value);
    bool SkipDBAction() const { return FSkipDBAction; }
    void SetSkipDBAction(bool Value) { FSkipDBAction = Value; }
    TDataSource* DataSource() const { return FDataLink->DataSource(); }
    void SetDataSource(TDataSource* Value);
    TvDataLink* DataLink() const { return FDataLink.get(); }

    void Loaded() override;
    // The dataset action first (unless SkipDBAction); OnClick only when it succeeded.
    void Click() override;

private:
    void UpdateEnabled();

    TvDBButtonType FButtonType = btEnaIfEdit;
    bool FEnabledAll = true;
    bool FSkipDBAction = false;
    std::unique_ptr<TvDataLink> FDataLink;
};

// Makes the unit's classes and their value names known to the form-description loader.
void RegisterDBComponents();
