#include "platform/dao/DaoObjects.h"

namespace DAO {

bool SameName(const QString& A, const QString& B)
{
    if (A.size() != B.size())
        return false;
    for (qsizetype I = 0; I < A.size(); ++I)
        if (A[I] != B[I] && A[I].toUpper() != B[I].toUpper())
            return false;
    return true;
}

void RaiseItemNotFound()
{
    throw EDAOError(QStringLiteral("Item not found in this collection."));
}

} // namespace DAO
