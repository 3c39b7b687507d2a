#pragma once
// The structure of a database as bytes: what the Access reader program hands to the editor (DaoSchemaWire.h),
// decoded into DAO's objects.

#include "platform/dao/DaoObjects.h"

#include <QByteArray>

namespace DAO {

// Raises EDAOError when the bytes are not a complete encoded structure.
Schema DecodeSchema(const QByteArray& Bytes);

} // namespace DAO
