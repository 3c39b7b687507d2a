#pragma once
// A shown form over a SQLite table of four parts, with a data source and a plain edit to take the focus away
// from the control under test. Name is required; Note is read-only in the dataset.

#include "platform/db/ADODB.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "support/MemoryTables.h"

#include <QTest>
#include <gtest/gtest.h>

class DBControlsFixture : public ::testing::Test {
public:
    void SetUp() override
    {
        Conn = NewMemoryDatabase(&Form);
        Conn->Execute(QStringLiteral("CREATE TABLE Parts (Id INTEGER PRIMARY KEY, Name VARCHAR(30) NOT NULL, "
                                     "Qty INTEGER, Active BOOLEAN, Web VARCHAR(60), Note VARCHAR(40))"));
        Conn->Execute(QStringLiteral("INSERT INTO Parts VALUES (1, 'Bolt', 12, 1, 'example.org', 'n1'), "
                                     "(2, 'Nut', 7, NULL, 'a@b.cz', 'n2'), (3, 'Washer', 0, 0, '', 'n3'), "
                                     "(4, 'Screw', 3, 1, NULL, 'n4')"));
        Table = NewTableOf(Conn, QStringLiteral("Parts"));
        Source = new TDataSource(&Form);
        Source->SetDataSet(Table);
        Form.SetBounds(0, 0, 480, 360);
        Other = new TEdit(&Form);
        Other->SetParent(&Form);
        Other->SetBounds(300, 320, 120, 24);
    }

    // Opens the table and shows the form with the focus on the plain edit. The fields, made at the first opening,
    // get their settings and are kept for the second.
    void Start()
    {
        Table->Open();
        Table->FieldByName(QStringLiteral("Name"))->SetDisplayLabel(QStringLiteral("Part name"));
        Table->FieldByName(QStringLiteral("Note"))->SetReadOnly(true);
        Table->Close();
        Table->Open();
        Form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.Widget()));
        Other->SetFocus();
    }

    // The names of the stored records in order of their keys.
    QStringList StoredNames()
    {
        TADOQuery Q;
        Q.SetConnection(Conn);
        Q.SQL()->SetText(QStringLiteral("SELECT Name FROM Parts ORDER BY Id"));
        Q.Open();
        QStringList L;
        for (; !Q.Eof(); Q.Next())
            L << Q.Fields(0)->AsString();
        return L;
    }

    TForm Form;
    TADOConnection* Conn = nullptr;
    TADOTable* Table = nullptr;
    TDataSource* Source = nullptr;
    TEdit* Other = nullptr;
};
