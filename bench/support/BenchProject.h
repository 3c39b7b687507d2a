#pragma once
// What the benchmarks that drive the editor's data module share: a view that shows nothing and asks nothing, and a
// fresh project made from the template's schema script.

#include "editor/dm_eddata.h"

#include <QString>

class TSilentView : public TEdDataView {
public:
    void SetStatusLabel(const QString&) override {}
    void SetPickList(TPickList, const QStringList&) override {}
    void ReSortTables() override {}
    void KeepListPlace(TDataSet*, const std::function<void()>& Change) override { Change(); }
    void SetProjectReadOnly(bool) override {}
    void ProjectOpened() override {}
    void SetButtonEnabled(TButton, bool) override {}
    bool UseRelativePath() const override { return false; }
    void ShowStatus(const QString&) override {}
    bool InputPassword(const QString&, QString&) override { return false; }
};

// Makes FileName anew from the template's schema script; false when that fails.
bool MakeProject(const QString& FileName);
