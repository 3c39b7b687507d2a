/*
 * Stores the keys as field/direction pairs, plus FStated (how many keys got a direction of their
 * own) and FSpare (directions given beyond the last key). With these, setting the names and the
 * directions separately, in either order, loses nothing. Directions() rebuilds the list as given
 * from these two, and each text setter passes the other half back through SetKeys. Clicked works
 * on a copy and ends with FitDirections, so a click's result carries exactly one direction per
 * key.
 */
#include "grid/GridSort.h"

#include <QStringList>
#include <algorithm>

namespace {

// The ","-parts of a text, trimmed, the empty ones dropped.
QStringList Parts(const QString& Text)
{
    QStringList Result;
    for (const QStringView P : QStringView(Text).tokenize(u','))
        if (const QStringView T = P.trimmed(); !T.isEmpty())
            Result << T.toString();
    return Result;
}

} // namespace

int TGridSort::Position(const QString& FieldName) const
{
    // A column without a field name is never sorted.
    const QString Name = FieldName.trimmed();
    if (Name.isEmpty())
        return 0;
    for (size_t i = FKeys.size(); i > 0; --i)
        if (FKeys[i - 1].FieldName.compare(Name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return 0;
}

bool TGridSort::Descending(const QString& FieldName) const
{
    const int P = Position(FieldName);
    return P == 0 ? FDesc : FKeys[static_cast<size_t>(P - 1)].Desc;
}

TSortFieldNames TGridSort::FieldNames() const
{
    TSortFieldNames Names;
    Names.reserve(FKeys.size());
    for (const TSortKey& K : FKeys)
        Names.push_back(K.FieldName);
    return Names;
}

TSortDirections TGridSort::Directions() const
{
    TSortDirections Dirs;
    for (size_t i = 0; i < FStated; ++i)
        Dirs.push_back(FKeys[i].Desc);
    Dirs.insert(Dirs.end(), FSpare.begin(), FSpare.end());
    return Dirs;
}

void TGridSort::SetKeys(const TSortFieldNames& Names, const TSortDirections& Directions)
{
    FKeys.clear();
    for (size_t i = 0; i < Names.size(); ++i)
        FKeys.push_back({Names[i], i < Directions.size() && Directions[i]});
    // Example: names A,B,C with directions {D} give keys A desc, B asc, C asc, FStated 1 and no
    // spares, and Directions() returns {D}. Name A with {D,A,D} gives key A desc, FStated 1 and
    // FSpare {A,D}, and Directions() returns D,A,D again.
    FStated = std::min(Names.size(), Directions.size());
    FSpare.assign(Directions.begin() + static_cast<qsizetype>(FStated), Directions.end());
}

void TGridSort::FitDirections()
{
    FStated = FKeys.size();
    FSpare.clear();
}

TGridSort TGridSort::Clicked(const QString& FieldName, bool Shift) const
{
    const QString Name = FieldName.trimmed().toUpper();
    const int P = Position(Name);
    TGridSort Wanted = *this;
    if (P == 0) {
        TSortFieldNames Names = Shift ? FieldNames() : TSortFieldNames();
        Names.push_back(Name);
        // Without Shift the new field becomes the only key, and it takes the first direction
        // Directions() holds: the first key's if any was stated, else the first spare. Example:
        // keys A desc, click on B gives B desc.
        Wanted.SetKeys(Names, Directions());
    } else if (!Shift) {
        // Descending reads this object, not Wanted, so the new direction is the opposite of the
        // current one.
        Wanted.SetKeys({Name}, {!Descending(Name)});
    } else {
        Wanted.FKeys[static_cast<size_t>(P - 1)].Desc = !Descending(Name);
    }
    Wanted.FitDirections();
    return Wanted;
}

QString TGridSort::FieldNamesText() const
{
    QStringList L;
    for (const TSortKey& K : FKeys)
        L << K.FieldName;
    return L.join(u',');
}

void TGridSort::SetFieldNamesText(const QString& Text)
{
    const QStringList L = Parts(Text);
    SetKeys(TSortFieldNames(L.begin(), L.end()), Directions());
}

QString TGridSort::DirectionsText() const
{
    QStringList L;
    for (const bool D : Directions())
        L << (D ? QStringLiteral("D") : QStringLiteral("A"));
    return L.join(u',');
}

void TGridSort::SetDirectionsText(const QString& Text)
{
    TSortDirections Dirs;
    for (const QString& P : Parts(Text))
        Dirs.push_back(P == QStringLiteral("D"));
    SetKeys(FieldNames(), Dirs);
}
