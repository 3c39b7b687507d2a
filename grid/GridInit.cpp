/*
 * Pairs each event name with the TvDBGrid member it stands for, and runs the grid's registration
 * steps from one entry point. Every name is written as a literal beside its member pointer, and in
 * each line the literal is spelled exactly like the member. A renamed member therefore keeps its
 * old registered name until the literal is changed too. InitializeLibraryGrid is the only function
 * here with outside linkage; the event list is reached only through it.
 */
#include "grid/GridInit.h"

#include "grid/PropSaveGrids.h"
#include "grid/vDBGrid.h"
#include "platform/core/FormRegistry.h"

namespace {

// Sits in the unnamed namespace, so InitializeLibraryGrid below is its only caller. Each call
// registers all forty-one names again, one RegisterEvent call per name.
void RegisterGridEvents()
{
    using G = TvDBGrid;
    RegisterEvent(QStringLiteral("OnCanEdit"), &G::OnCanEdit);
    RegisterEvent(QStringLiteral("OnChangeSort"), &G::OnChangeSort);
    RegisterEvent(QStringLiteral("OnChangeSortEx"), &G::OnChangeSortEx);
    RegisterEvent(QStringLiteral("OnLinkClick"), &G::OnLinkClick);
    RegisterEvent(QStringLiteral("OnBoolClick"), &G::OnBoolClick);
    RegisterEvent(QStringLiteral("OnTitleExClick"), &G::OnTitleExClick);
    RegisterEvent(QStringLiteral("OnFixColClick"), &G::OnFixColClick);
    RegisterEvent(QStringLiteral("OnFooterCellClick"), &G::OnFooterCellClick);
    RegisterEvent(QStringLiteral("OnGetFixedColState"), &G::OnGetFixedColState);
    RegisterEvent(QStringLiteral("OnGetFixedRowState"), &G::OnGetFixedRowState);
    RegisterEvent(QStringLiteral("OnDrawTitleLine"), &G::OnDrawTitleLine);
    RegisterEvent(QStringLiteral("OnDrawCellBackground"), &G::OnDrawCellBackground);
    RegisterEvent(QStringLiteral("OnDrawTitleCellEnd"), &G::OnDrawTitleCellEnd);
    RegisterEvent(QStringLiteral("OnDrawColumnCellEnd"), &G::OnDrawColumnCellEnd);
    RegisterEvent(QStringLiteral("OnDrawActiveRowFocus"), &G::OnDrawActiveRowFocus);
    RegisterEvent(QStringLiteral("OnGetCellParams"), &G::OnGetCellParams);
    RegisterEvent(QStringLiteral("OnGetCellParamsEx"), &G::OnGetCellParamsEx);
    RegisterEvent(QStringLiteral("OnDrawFooterRow"), &G::OnDrawFooterRow);
    RegisterEvent(QStringLiteral("OnDrawFooterCell"), &G::OnDrawFooterCell);
    RegisterEvent(QStringLiteral("OnLoadPickList"), &G::OnLoadPickList);
    RegisterEvent(QStringLiteral("OnLoadFilterList"), &G::OnLoadFilterList);
    RegisterEvent(QStringLiteral("OnLoadFunnelFilter"), &G::OnLoadFunnelFilter);
    RegisterEvent(QStringLiteral("OnGetHintStringEx"), &G::OnGetHintStringEx);
    RegisterEvent(QStringLiteral("OnRecalculateSummaryResult"), &G::OnRecalculateSummaryResult);
    RegisterEvent(QStringLiteral("OnGetSummaryResult"), &G::OnGetSummaryResult);
    RegisterEvent(QStringLiteral("OnPickListDrawItem"), &G::OnPickListDrawItem);
    RegisterEvent(QStringLiteral("OnPickListMeasureItem"), &G::OnPickListMeasureItem);
    RegisterEvent(QStringLiteral("OnPickListSetSize"), &G::OnPickListSetSize);
    RegisterEvent(QStringLiteral("OnGetLookupListItemHeight"), &G::OnGetLookupListItemHeight);
    RegisterEvent(QStringLiteral("OnGetLookupListItemProps"), &G::OnGetLookupListItemProps);
    RegisterEvent(QStringLiteral("OnGetEllipsisButtonFormat"), &G::OnGetEllipsisButtonFormat);
    RegisterEvent(QStringLiteral("OnTopLeftChanged"), &G::OnTopLeftChanged);
    RegisterEvent(QStringLiteral("OnDataScrolled"), &G::OnDataScrolled);
    RegisterEvent(QStringLiteral("OnFilterChanged"), &G::OnFilterChanged);
    RegisterEvent(QStringLiteral("OnRefreshData"), &G::OnRefreshData);
    // These two, and the date-time picker pair below, have no "On" prefix. The string follows the
    // member's own name, not a common pattern.
    RegisterEvent(QStringLiteral("BeforeScanDataset"), &G::BeforeScanDataset);
    RegisterEvent(QStringLiteral("AfterScanDataset"), &G::AfterScanDataset);
    RegisterEvent(QStringLiteral("OnColWidthChanged"), &G::OnColWidthChanged);
    RegisterEvent(QStringLiteral("OnSetColumnFilter"), &G::OnSetColumnFilter);
    RegisterEvent(QStringLiteral("DateTimePickerCreate"), &G::DateTimePickerCreate);
    RegisterEvent(QStringLiteral("DateTimePickerEvent"), &G::DateTimePickerEvent);
}

} // namespace

// Registers the form classes and the TvDBGrid component class before the property saving and the
// grid's events, in this fixed order.
void InitializeLibraryGrid()
{
    RegisterDBGridFormClasses();
    // The class is registered under the string "TvDBGrid", the same spelling as the C++ class.
    RegisterComponentClass<TvDBGrid>(QStringLiteral("TvDBGrid"));
    RegisterPropSaveGrids();
    RegisterGridEvents();
}
