#include "controls/vImprovedComps.h"

TvStringsHolder::TvStringsHolder(TComponent* AOwner)
    : TComponent(AOwner), FStrings(std::make_unique<TStringList>())
{
}

TvStringsHolder::~TvStringsHolder() = default;

void TvStringsHolder::SetStrings(const TStrings* Value)
{
    FStrings->Assign(Value);
}

QStringList TvStringsHolder::StringsList() const
{
    QStringList Lines;
    for (int I = 0; I < FStrings->Count(); ++I)
        Lines << FStrings->Strings(I);
    return Lines;
}

void TvStringsHolder::SetStringsList(const QStringList& Value)
{
    FStrings->BeginUpdate();
    FStrings->Clear();
    for (const QString& Line : Value)
        FStrings->Add(Line);
    FStrings->EndUpdate();
}
