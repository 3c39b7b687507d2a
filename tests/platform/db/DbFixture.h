#pragma once
// A small SQLite database for the data-access tests: a file in a temporary folder, filled by SQL.

#include "platform/db/ADODB.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    // Runs each statement on the database file (through a connection of its own).
    void Exec(const QStringList& Statements);
    // A table on Conn, not yet open.
    TADOTable* Table(const QString& Name);
    QString FileName() const { return FDir.filePath(QStringLiteral("test.db")); }
    // The values of one field over all visible records, in order.
    static QStringList Column(TDataSet* DataSet, const QString& FieldName);

    QTemporaryDir FDir;
    std::unique_ptr<TComponent> Owner;
    TADOConnection* Conn = nullptr;
};
