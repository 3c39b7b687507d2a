#include "platform/dao/DaoObjects.h"

namespace DAO {

namespace {

char16_t AsciiUpper(char16_t C)
{
    return C >= u'a' && C <= u'z' ? char16_t(C - (u'a' - u'A')) : C;
}

} // namespace

bool SameName(const QString& A, const QString& B, NameCase Case)
{
    if (A.size() != B.size())
        return false;
    for (qsizetype I = 0; I < A.size(); ++I) {
        const char16_t X = A[I].unicode(), Y = B[I].unicode();
        if (X == Y)
            continue;
        if (Case == NameCase::AsciiOnly) {
            if (AsciiUpper(X) != AsciiUpper(Y))
                return false;
            continue;
        }
        // Names are looked up by the thousand, and nearly all are ASCII: fold those here. A letter beyond ASCII
        // may fold to one within ("ı" to "I"), so it takes the full way.
        const bool Same = X < 0x80 && Y < 0x80 ? AsciiUpper(X) == AsciiUpper(Y)
                                               : QChar(X).toUpper() == QChar(Y).toUpper();
        if (!Same)
            return false;
    }
    return true;
}

QString FoldedName(const QString& Name, NameCase Case)
{
    return Case == NameCase::AsciiOnly ? UpperCase(Name) : AnsiUpperCase(Name);
}

void TableDef::CheckReadable() const
{
    if (!Unreadable.isEmpty())
        throw EDAOError(Unreadable);
}

void RaiseItemNotFound()
{
    throw EDAOError(QStringLiteral("Item not found in this collection."));
}

} // namespace DAO
