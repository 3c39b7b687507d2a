/*
 * Sets up the library base's shared state when the application starts and clears it when it ends.
 * The component configuration, grid look styles and shared glyphs are created, the settings and
 * label classes and their events are registered for form loading, and the message box presenter is
 * installed. Finalising removes the presenter first and then resets the rest.
 */
#include "base/LibraryInit.h"

#include "base/PropSaveFile.h"
#include "base/PropSaveMain.h"
#include "base/VelmoCompGlobalCfg.h"
#include "base/vHTMLLabel.h"
#include "base/vdlg.h"
#include "base/vtool.h"
#include "platform/vcl/FormLoader.h"

namespace {

void RegisterBaseFormClasses()
{
    RegisterComponentClass<TPropSaveFile>(QStringLiteral("TPropSaveFile"));
    RegisterComponentClass<TvHTMLLabel>(QStringLiteral("TvHTMLLabel"));
    RegisterComponentClass<TvURLLabel>(QStringLiteral("TvURLLabel"));
    // Each event name is bound to its handler member, so a form description can assign handlers by
    // name.
    RegisterEvent(QStringLiteral("OnLoadContent"), &TPropSaveFile::OnLoadContent);
    RegisterEvent(QStringLiteral("OnSaveContent"), &TPropSaveFile::OnSaveContent);
    RegisterEvent(QStringLiteral("OnReadValue"), &TPropSaveFile::OnReadValue);
    RegisterEvent(QStringLiteral("OnWriteValue"), &TPropSaveFile::OnWriteValue);
    RegisterEvent(QStringLiteral("OnGetIniFileEncoding"), &TPropSaveFile::OnGetIniFileEncoding);
}

} // namespace

void InitializeLibraryBase()
{
    InitVelmoCompConfig();
    InitGridLookStyles();
    CreateGlobalGlyphs();
    RegisterBaseFormClasses();
    RegisterPropSaveMain();
    SetMessageBoxPresenter(ShowMessageRequest);
}

void FinalizeLibraryBase()
{
    SetMessageBoxPresenter(nullptr);
    FreeGlobalGlyphs();
    VelmoCompConfig = TVelmoCompConfig();
    GridLookStyleDefs = {};
    FreeRegisteredForms();
}
