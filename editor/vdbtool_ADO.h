#pragma once
// Two routines for ADO datasets: sorting by a grid's sort request and requerying without losing the record.

#include <QString>

class TCustomADODataSet;
class TField;

// Sorts DataSet by the comma-separated FieldList (descending: every field). Accept tells the grid whether the
// sort was taken; a refused sort changes nothing and is not reported.
void SortADODataSet(TCustomADODataSet* DataSet, const QString& FieldList, bool Descending, bool& Accept);
// Reads the rows again and goes back to the record that was current: by KeyField's value when given, else by
// bookmark. A closed dataset is only opened. True when the record was found again.
bool RequeryKeepPosition(TCustomADODataSet* DataSet, TField* KeyField);
