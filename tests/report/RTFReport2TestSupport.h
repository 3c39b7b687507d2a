#pragma once
// Small datasets in a private SQLite database and a report run that hands back the finished text.

#include "platform/db/ADODB.h"
#include "report/RTFReport2.h"

#include <QDate>
#include <QVariant>
#include <gtest/gtest.h>
#include <vector>

class TReportFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Connection = new TADOConnection(&Owner);
        Connection->SetConnectionString(QStringLiteral(":memory:"));
        Connection->Open();
        Report = new TRTFReport2(&Owner);
        Report->SetActionAfter(aaNone);
    }

    // Creates and fills a table, opens it on its first record. QDate values are stored as dates.
    TADOTable* MakeTable(const QString& Name, const QString& Columns, const std::vector<QVariantList>& Rows)
    {
        Connection->Execute(QStringLiteral("CREATE TABLE ") + Name + QStringLiteral(" (") + Columns + QLatin1Char(')'));
        auto* Table = new TADOTable(&Owner);
        Table->SetName(Name);
        Table->SetConnection(Connection);
        Table->SetTableName(Name);
        Table->Open();
        for (const QVariantList& Row : Rows) {
            Table->Append();
            for (int i = 0; i < Row.size(); ++i) {
                if (Row[i].typeId() == QMetaType::QDate)
                    Table->Fields(i)->SetAsDateTime(Row[i].toDate().toJulianDay() - QDate(1899, 12, 30).toJulianDay());
                else
                    Table->Fields(i)->SetValue(Row[i]);
            }
            Table->Post();
        }
        Table->First();
        return Table;
    }

    // Runs a text template (or an RTF one) and returns the report text instead of writing it.
    QString Expand(const QString& Template, const std::vector<TDataSet*>& DataSets, bool Rtf = false)
    {
        Report->SetTemplateFormat(Rtf ? tfRTF : tfText);
        Report->OnGetTemplateStr = [Template](TObject*, QString& S) { S = Template; };
        QString Out;
        Report->OnModifyBeforeSave = [&Out](TObject*, QString& Content) {
            Out = Content;
            Content.clear();
        };
        Report->Execute(DataSets);
        return Out;
    }

    QString ErrorOf(const QString& Template, const std::vector<TDataSet*>& DataSets)
    {
        try {
            Expand(Template, DataSets);
        } catch (const Exception& E) {
            return E.Message();
        }
        return QStringLiteral("<no error>");
    }

    static QString TemplateError(const QString& Text)
    {
        return Text + QStringLiteral("\rBad format of template file.");
    }

    TComponent Owner;
    TADOConnection* Connection = nullptr;
    TRTFReport2* Report = nullptr;
};
