#pragma once
// The Access engine of the DAO stand-in: the structure is read once, at open, by the reader program, and
// nothing is ever written to the file.

#include "platform/dao/DAO.h"

namespace DAO {

class AccessDatabase : public Database {
public:
    // Raises EDAOError when the file holds a password other than Password, is encrypted, or when the reader
    // fails, crashes or does not finish in time.
    AccessDatabase(const QString& FileName, const QString& Password);

    // Refused: Access files are read-only here.
    void Execute(const QString& SQL, int Options = 0) override;
    void Close() override;
    DatabaseKind Kind() const override { return DatabaseKind::Access; }

protected:
    const Schema& Structure() override;

private:
    Schema FSchema;
    bool FOpen = true;
};

// Raised before anything is changed by every operation that would write an Access file.
[[noreturn]] void RaiseAccessReadOnly(const QString& FileName);

} // namespace DAO
