/*
 * Registers the data-access component classes with the form loader by their class names, and binds
 * the form's event names to the matching event members of TDataSet and TDataSource. A static flag
 * makes every call after the first return at once.
 */
#include "platform/db/DBFormClasses.h"

#include "platform/db/ADODB.h"
#include "platform/core/FormRegistry.h"

namespace {

// Registers T under Name, which is read as Latin-1, so a plain ASCII class name comes through
// unchanged.
template <class T>
void Register(const char* Name)
{
    RegisterComponentClass<T>(QString::fromLatin1(Name));
}

} // namespace

void RegisterDBFormClasses()
{
    // Repeat calls return here, so each class and event is registered only once per run.
    static bool Done = false;
    if (Done)
        return;
    Done = true;
    Register<TADOConnection>("TADOConnection");
    Register<TADOTable>("TADOTable");
    Register<TADOQuery>("TADOQuery");
    Register<TADOCommand>("TADOCommand");
    Register<TDataSource>("TDataSource");
    Register<TStringField>("TStringField");
    Register<TIntegerField>("TIntegerField");
    Register<TAutoIncField>("TAutoIncField");
    Register<TBooleanField>("TBooleanField");
    Register<TMemoField>("TMemoField");
    RegisterEvent(QStringLiteral("BeforePost"), &TDataSet::BeforePost);
    RegisterEvent(QStringLiteral("AfterPost"), &TDataSet::AfterPost);
    RegisterEvent(QStringLiteral("BeforeDelete"), &TDataSet::BeforeDelete);
    RegisterEvent(QStringLiteral("AfterScroll"), &TDataSet::AfterScroll);
    RegisterEvent(QStringLiteral("OnPostError"), &TDataSet::OnPostError);
    RegisterEvent(QStringLiteral("OnDeleteError"), &TDataSet::OnDeleteError);
    RegisterEvent(QStringLiteral("OnEditError"), &TDataSet::OnEditError);
    RegisterEvent(QStringLiteral("OnStateChange"), &TDataSource::OnStateChange);
}
