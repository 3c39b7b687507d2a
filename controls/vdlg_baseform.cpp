/*
 * Builds the library's base dialog from a form description resource, binding the components it
 * describes to the form's fields and its event names to the form's handlers. The plain constructor
 * reads the base description alone. A descendant instead uses the inherited-build constructor,
 * then calls BuildForm with its own description and bindings that start from BaseBindings. The
 * handlers set the dialog font when the form is created and report show, activate and close to the
 * library configuration's general event.
 */
#include "controls/vdlg_baseform.h"

#include "base/PropSaveMain.h"
#include "base/VelmoCompGlobalCfg.h"
#include "base/vtool.h"
#include "controls/vImprovedComps_Button.h"
#include "controls/vImprovedComps_ImageList.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FormLoader.h"

namespace {

const QString BaseDescription = QStringLiteral(":/forms/vdlg_baseform.form");

} // namespace

TvDlgBaseForm::TvDlgBaseForm(TComponent* AOwner)
    : TForm(AOwner)
{
    // Only the base description and the base's bindings are read here, so a descendant's
    // components would stay unbound; descendants take the other constructor for that reason.
    ReadFormDescription(this, BaseDescription, BaseBindings());
}

TvDlgBaseForm::TvDlgBaseForm(TComponent* AOwner, TInheritedBuild)
    : TForm(AOwner)
{
}

TFormBindings TvDlgBaseForm::BaseBindings()
{
    TFormBindings B;
    B.Field(QStringLiteral("pBottom"), pBottom);
    B.Field(QStringLiteral("pBottomRight"), pBottomRight);
    B.Field(QStringLiteral("btOk"), btOk);
    B.Field(QStringLiteral("btCancel"), btCancel);
    B.Field(QStringLiteral("ImgDlgEna"), ImgDlgEna);
    B.Field(QStringLiteral("ImgZoomEna"), ImgZoomEna);
    B.Field(QStringLiteral("DlgPropSave"), DlgPropSave);
    B.Handler(QStringLiteral("FormCreate"), this, &TvDlgBaseForm::FormCreate);
    B.Handler(QStringLiteral("FormShow"), this, &TvDlgBaseForm::FormShow);
    B.Handler(QStringLiteral("FormActivate"), this, &TvDlgBaseForm::FormActivate);
    B.Handler(QStringLiteral("FormClose"), this, &TvDlgBaseForm::FormClose);
    return B;
}

void TvDlgBaseForm::BuildForm(const QString& Description, const TFormBindings& Bindings)
{
    ReadInheritedFormDescription(this, {BaseDescription, Description}, Bindings);
}

void TvDlgBaseForm::FormCreate(TObject*)
{
    // Name and size come from the global configuration before SetDefaultFontHeight adjusts the
    // font's height.
    Font()->SetName(VelmoCompConfig.vDBToolCfg.vDlg_DefaultFont);
    Font()->SetSize(VelmoCompConfig.vDBToolCfg.vDlg_DefaultSize);
    SetDefaultFontHeight(Font());
}

void TvDlgBaseForm::FormShow(TObject*)
{
    // The form itself is passed, so a listener to the general event can tell which dialog it
    // concerns.
    VelmoCompConfig.DoVelmoCompGeneralEventSimple(this, gevDialogShow);
}

void TvDlgBaseForm::FormActivate(TObject*)
{
    VelmoCompConfig.DoVelmoCompGeneralEventSimple(this, gevDialogActivate);
}

void TvDlgBaseForm::FormClose(TObject*, TCloseAction&)
{
    VelmoCompConfig.DoVelmoCompGeneralEventSimple(this, gevDialogClose);
}
