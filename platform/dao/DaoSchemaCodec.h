#pragma once
// The structure of a database as bytes: how the Access reader process hands what it read to the editor.

#include "platform/dao/DaoObjects.h"

#include <QByteArray>

namespace DAO {

QByteArray EncodeSchema(const Schema& Source);

// Raises EDAOError when the bytes are not a complete encoded structure.
Schema DecodeSchema(const QByteArray& Bytes);

} // namespace DAO
