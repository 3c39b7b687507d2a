/*
 * Defines the string-holder component and registers the unit's component classes and events with
 * the form loader. The holder's list is created once in the constructor and lives as long as the
 * component. Its setters only refill that list, whether they are given another string list or the
 * plain lines of a form description.
 */
#include "controls/vImprovedComps.h"

#include "platform/vcl/FormLoader.h"

TvStringsHolder::TvStringsHolder(TComponent* AOwner)
    : TComponent(AOwner), FStrings(std::make_unique<TStringList>())
{
}

TvStringsHolder::~TvStringsHolder() = default;

void TvStringsHolder::SetStrings(const TStrings* Value)
{
    // Assign replaces the current lines with copies of Value's, so the caller's list and this one
    // stay separate afterwards.
    FStrings->Assign(Value);
}

QStringList TvStringsHolder::StringsList() const
{
    // Gives the lines as a plain list, for writing the Strings property into a form description.
    return FStrings->ToStringList();
}

void TvStringsHolder::SetStringsList(const QStringList& Value)
{
    // Reading a form description refills the same owned list, so pointers taken from Strings()
    // stay valid.
    FStrings->SetStringList(Value);
}

void RegisterImprovedComps()
{
    // Each class is registered under its own class name, which is the name a form description uses
    // to create it.
    RegisterComponentClass<TvStringsHolder>(QStringLiteral("TvStringsHolder"));
    RegisterComponentClass<TvEditNum>(QStringLiteral("TvEditNum"));
    RegisterComponentClass<TvImageListEx>(QStringLiteral("TvImageListEx"));
    RegisterComponentClass<TvButton>(QStringLiteral("TvButton"));
    RegisterComponentClass<TvCheckListBox>(QStringLiteral("TvCheckListBox"));
    RegisterComponentClass<TvComboBoxEx>(QStringLiteral("TvComboBoxEx"));
    // The event names follow their class's registration, so the loader can attach handlers found
    // in a form description to these members.
    RegisterEvent(QStringLiteral("OnGetListItemProps"), &TvComboBoxEx::OnGetListItemProps);
    RegisterEvent(QStringLiteral("OnUpdateTimer"), &TvComboBoxEx::OnUpdateTimer);
    RegisterEvent(QStringLiteral("OnUpdateLoadItems"), &TvComboBoxEx::OnUpdateLoadItems);
    RegisterComponentClass<TvGroupBox>(QStringLiteral("TvGroupBox"));
    RegisterEvent(QStringLiteral("OnDrawControl"), &TvGroupBox::OnDrawControl);
    RegisterEvent(QStringLiteral("OnMinimizeChange"), &TvGroupBox::OnMinimizeChange);
    RegisterEvent(QStringLiteral("OnDropFiles"), &TvGroupBox::OnDropFiles);
    RegisterEvent(QStringLiteral("OnChangeScale"), &TvGroupBox::OnChangeScale);
    RegisterEvent(QStringLiteral("OnRefreshAutoPosition"), &TvGroupBox::OnRefreshAutoPosition);
    RegisterComponentClass<TvMemoEx>(QStringLiteral("TvMemoEx"));
}
