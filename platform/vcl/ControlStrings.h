#pragma once
// The string lists that stand for a control's own lines and items: changing them changes the control.

#include "platform/rtl/Classes.h"

#include <functional>

class QComboBox;
class QListWidget;
class QPlainTextEdit;

// The lines of a memo (its paragraphs).
class TMemoStrings : public TStrings {
public:
    explicit TMemoStrings(QPlainTextEdit* Editor) : FEditor(Editor) {}

    int Count() const override;
    QString Strings(int Index) const override;
    void SetStrings(int Index, const QString& S) override;
    void Insert(int Index, const QString& S) override;
    void Delete(int Index) override;
    void Clear() override;
    // The whole text at once: line by line would look up every line in the document.
    QString Text() const override;
    void SetText(const QString& Value) override;

protected:
    void SetUpdateState(bool Updating) override;

private:
    QPlainTextEdit* FEditor;
};

// The items of a combo box; the objects ride along with them.
class TComboBoxStrings : public TStrings {
public:
    explicit TComboBoxStrings(QComboBox* Combo) : FCombo(Combo) {}

    int Count() const override;
    QString Strings(int Index) const override;
    void SetStrings(int Index, const QString& S) override;
    TObject* Objects(int Index) const override;
    void SetObjects(int Index, TObject* Obj) override;
    void Insert(int Index, const QString& S) override;
    void Delete(int Index) override;
    void Clear() override;

protected:
    void SetUpdateState(bool Updating) override;

private:
    QComboBox* FCombo;
};

// The items of a list box.
class TListBoxStrings : public TStrings {
public:
    explicit TListBoxStrings(QListWidget* List) : FList(List) {}

    int Count() const override;
    QString Strings(int Index) const override;
    void SetStrings(int Index, const QString& S) override;
    TObject* Objects(int Index) const override;
    void SetObjects(int Index, TObject* Obj) override;
    void Insert(int Index, const QString& S) override;
    void Delete(int Index) override;
    void Clear() override;

    // Called for every item the list makes (a check list box gives it a check box).
    std::function<void(int Index)> OnItemInserted;

protected:
    void SetUpdateState(bool Updating) override;

private:
    void Check(int Index) const;
    QListWidget* FList;
};
