/*
 * Fills the form loader's registries: the class names a description may write after its colon, the
 * named integer constants its values may use, and the event names its handler lines may use, each
 * tied to the member that stores the handler. RegisterStandardFormClasses runs these three and
 * then the tool bar's own registration. The loader calls it before every load, and every call
 * after the first returns at once.
 */
#include "platform/vcl/FormClasses.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ComCtrls_ToolBar.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FormLoader.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

namespace {

// Each string is the class name as written in "object Name: Class" and is looked up when a
// description's block is built, so a class that is not listed here makes that block fail as an
// unknown class.
void RegisterClasses()
{
    RegisterComponentClass<TPanel>(QStringLiteral("TPanel"));
    RegisterComponentClass<TLabel>(QStringLiteral("TLabel"));
    RegisterComponentClass<TEdit>(QStringLiteral("TEdit"));
    RegisterComponentClass<TMemo>(QStringLiteral("TMemo"));
    RegisterComponentClass<TButton>(QStringLiteral("TButton"));
    RegisterComponentClass<TBitBtn>(QStringLiteral("TBitBtn"));
    RegisterComponentClass<TCheckBox>(QStringLiteral("TCheckBox"));
    RegisterComponentClass<TRadioButton>(QStringLiteral("TRadioButton"));
    RegisterComponentClass<TComboBox>(QStringLiteral("TComboBox"));
    RegisterComponentClass<TListBox>(QStringLiteral("TListBox"));
    RegisterComponentClass<TGroupBox>(QStringLiteral("TGroupBox"));
    RegisterComponentClass<TCheckListBox>(QStringLiteral("TCheckListBox"));
    RegisterComponentClass<TSplitter>(QStringLiteral("TSplitter"));
    RegisterComponentClass<TSpeedButton>(QStringLiteral("TSpeedButton"));
    RegisterComponentClass<TScrollBox>(QStringLiteral("TScrollBox"));
    RegisterComponentClass<TPageControl>(QStringLiteral("TPageControl"));
    RegisterComponentClass<TTabSheet>(QStringLiteral("TTabSheet"));
    RegisterComponentClass<TDateTimePicker>(QStringLiteral("TDateTimePicker"));
    RegisterComponentClass<TProgressBar>(QStringLiteral("TProgressBar"));
    RegisterComponentClass<TTrackBar>(QStringLiteral("TTrackBar"));
    RegisterComponentClass<TPopupMenu>(QStringLiteral("TPopupMenu"));
    RegisterComponentClass<TMainMenu>(QStringLiteral("TMainMenu"));
    RegisterComponentClass<TMenuItem>(QStringLiteral("TMenuItem"));
    RegisterComponentClass<TOpenDialog>(QStringLiteral("TOpenDialog"));
    RegisterComponentClass<TSaveDialog>(QStringLiteral("TSaveDialog"));
    RegisterComponentClass<TFontDialog>(QStringLiteral("TFontDialog"));
    RegisterComponentClass<TColorDialog>(QStringLiteral("TColorDialog"));
    RegisterComponentClass<TImage>(QStringLiteral("TImage"));
    RegisterComponentClass<TImageList>(QStringLiteral("TImageList"));
    RegisterComponentClass<TRadioGroup>(QStringLiteral("TRadioGroup"));
    RegisterComponentClass<TColorBox>(QStringLiteral("TColorBox"));
    RegisterComponentClass<TTabControl>(QStringLiteral("TTabControl"));
}

// The integer types with named values; enumerations and sets need no registration.
void RegisterValueNames()
{
    // Lets a value line name a constant instead of a number, as in "ModalResult = mrOk" on a plain
    // integer property; the loader looks these up only for properties that are not enumerations.
    RegisterIntegerConsts({{mrNone, "mrNone"}, {mrOk, "mrOk"}, {mrCancel, "mrCancel"}, {mrAbort, "mrAbort"},
                           {mrRetry, "mrRetry"}, {mrIgnore, "mrIgnore"}, {mrYes, "mrYes"}, {mrNo, "mrNo"},
                           {mrClose, "mrClose"}, {mrHelp, "mrHelp"}, {mrAll, "mrAll"}, {mrNoToAll, "mrNoToAll"},
                           {mrYesToAll, "mrYesToAll"}});
    RegisterIntegerConsts({{crDefault, "crDefault"}, {crArrow, "crArrow"}, {crHourGlass, "crHourGlass"},
                           {crSQLWait, "crSQLWait"}, {crHelp, "crHelp"}, {crHandPoint, "crHandPoint"},
                           {crSizeAll, "crSizeAll"}});
    RegisterIntegerConsts({{DEFAULT_CHARSET, "DEFAULT_CHARSET"}});
}

// One event name may be registered for several classes: the loader tries each member registered
// under the name until one accepts the component. OnChange of an edit, a memo and a combo box is
// registered for each class separately, and OnClick of a menu item apart from that of a control.
void RegisterEvents()
{
    RegisterEvent(QStringLiteral("OnClick"), &TControl::OnClick);
    RegisterEvent(QStringLiteral("OnClick"), &TMenuItem::OnClick);
    RegisterEvent(QStringLiteral("OnDblClick"), &TControl::OnDblClick);
    RegisterEvent(QStringLiteral("OnMouseDown"), &TControl::OnMouseDown);
    RegisterEvent(QStringLiteral("OnMouseUp"), &TControl::OnMouseUp);
    RegisterEvent(QStringLiteral("OnMouseMove"), &TControl::OnMouseMove);
    RegisterEvent(QStringLiteral("OnMouseEnter"), &TControl::OnMouseEnter);
    RegisterEvent(QStringLiteral("OnMouseLeave"), &TControl::OnMouseLeave);
    RegisterEvent(QStringLiteral("OnResize"), &TControl::OnResize);
    RegisterEvent(QStringLiteral("OnDropFiles"), &TControl::OnDropFiles);
    RegisterEvent(QStringLiteral("OnEnter"), &TWinControl::OnEnter);
    RegisterEvent(QStringLiteral("OnExit"), &TWinControl::OnExit);
    RegisterEvent(QStringLiteral("OnKeyDown"), &TWinControl::OnKeyDown);
    RegisterEvent(QStringLiteral("OnKeyPress"), &TWinControl::OnKeyPress);
    RegisterEvent(QStringLiteral("OnKeyUp"), &TWinControl::OnKeyUp);
    RegisterEvent(QStringLiteral("OnChange"), &TEdit::OnChange);
    RegisterEvent(QStringLiteral("OnChange"), &TMemo::OnChange);
    RegisterEvent(QStringLiteral("OnChange"), &TComboBox::OnChange);
    RegisterEvent(QStringLiteral("OnSelect"), &TComboBox::OnSelect);
    RegisterEvent(QStringLiteral("OnDropDown"), &TComboBox::OnDropDown);
    RegisterEvent(QStringLiteral("OnCloseUp"), &TComboBox::OnCloseUp);
    RegisterEvent(QStringLiteral("OnClickCheck"), &TCheckListBox::OnClickCheck);
    RegisterEvent(QStringLiteral("OnChange"), &TPageControl::OnChange);
    RegisterEvent(QStringLiteral("OnChanging"), &TPageControl::OnChanging);
    RegisterEvent(QStringLiteral("OnChange"), &TDateTimePicker::OnChange);
    RegisterEvent(QStringLiteral("OnChange"), &TTrackBar::OnChange);
    RegisterEvent(QStringLiteral("OnMoved"), &TSplitter::OnMoved);
    RegisterEvent(QStringLiteral("OnPopup"), &TPopupMenu::OnPopup);
    RegisterEvent(QStringLiteral("OnCreate"), &TForm::OnCreate);
    RegisterEvent(QStringLiteral("OnShow"), &TForm::OnShow);
    RegisterEvent(QStringLiteral("OnActivate"), &TForm::OnActivate);
    RegisterEvent(QStringLiteral("OnDeactivate"), &TForm::OnDeactivate);
    RegisterEvent(QStringLiteral("OnCloseQuery"), &TForm::OnCloseQuery);
    RegisterEvent(QStringLiteral("OnClose"), &TForm::OnClose);
    RegisterEvent(QStringLiteral("OnHide"), &TForm::OnHide);
    RegisterEvent(QStringLiteral("OnDestroy"), &TForm::OnDestroy);
    RegisterEvent(QStringLiteral("OnCreate"), &TDataModule::OnCreate);
    RegisterEvent(QStringLiteral("OnDestroy"), &TDataModule::OnDestroy);
}

} // namespace

// The flag is set before anything is registered, so a call made while registration is still
// running also returns at once. The tool bar classes are registered last, after the shared events.
void RegisterStandardFormClasses()
{
    static bool Done = false;
    if (Done)
        return;
    Done = true;
    RegisterClasses();
    RegisterValueNames();
    RegisterEvents();
    RegisterToolBarClasses();
}
