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
    return FStrings->ToStringList();
}

void TvStringsHolder::SetStringsList(const QStringList& Value)
{
    FStrings->SetStringList(Value);
}
