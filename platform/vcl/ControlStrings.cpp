#include "platform/vcl/ControlStrings.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace {

// Objects travel with their items as plain addresses; the list never owns them.
QVariant ObjectData(TObject* Obj)
{
    return QVariant::fromValue(reinterpret_cast<quintptr>(Obj));
}

TObject* DataObject(const QVariant& V)
{
    return reinterpret_cast<TObject*>(V.value<quintptr>());
}

// Emptied outside an edit block, a document tells its listeners (the memo's text area, its highlights) of the
// change while it holds its cursors aside: a cursor made then is lost to it, and one dropped then stays in it
// freed, to be written into at every later edit. Within a block it tells them once it is whole again.
void InOneEdit(QPlainTextEdit* Editor, const std::function<void()>& Change)
{
    QTextCursor Block(Editor->document());
    Block.beginEditBlock();
    Change();
    Block.endEditBlock();
}

} // namespace

// ---- memo lines: the document's blocks, less an empty last one (the break after the last line)

int TMemoStrings::Count() const
{
    const QTextDocument* D = FEditor->document();
    const int Blocks = D->blockCount();
    return D->lastBlock().text().isEmpty() ? Blocks - 1 : Blocks;
}

QString TMemoStrings::Strings(int Index) const
{
    if (Index < 0 || Index >= Count())
        ListIndexError(Index);
    return FEditor->document()->findBlockByNumber(Index).text();
}

void TMemoStrings::SetStrings(int Index, const QString& S)
{
    if (Index < 0 || Index >= Count())
        ListIndexError(Index);
    QTextCursor C(FEditor->document()->findBlockByNumber(Index));
    C.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    C.insertText(S);
}

void TMemoStrings::Insert(int Index, const QString& S)
{
    const int N = Count();
    if (Index < 0 || Index > N)
        ListIndexError(Index);
    QTextDocument* D = FEditor->document();
    if (Index < D->blockCount()) {
        QTextCursor C(D->findBlockByNumber(Index));
        C.insertText(S + QLatin1Char('\n'));
    } else {
        // The last line has no break yet.
        QTextCursor C(D);
        C.movePosition(QTextCursor::End);
        C.insertText(QLatin1Char('\n') + S + QLatin1Char('\n'));
    }
}

void TMemoStrings::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        ListIndexError(Index);
    const QTextBlock B = FEditor->document()->findBlockByNumber(Index);
    QTextCursor C(B);
    if (B.next().isValid())
        C.setPosition(B.next().position(), QTextCursor::KeepAnchor);
    else
        C.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    C.removeSelectedText();
}

void TMemoStrings::Clear()
{
    InOneEdit(FEditor, [this] { FEditor->clear(); });
}

void TMemoStrings::SetUpdateState(bool Updating)
{
    FEditor->setUpdatesEnabled(!Updating);
}

QString TMemoStrings::Text() const
{
    QString T = FEditor->toPlainText();
    if (!T.isEmpty() && !T.endsWith(QLatin1Char('\n')))
        T += QLatin1Char('\n');
    return T.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void TMemoStrings::SetText(const QString& Value)
{
    QString T = Value;
    T.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    InOneEdit(FEditor, [this, &T] { FEditor->setPlainText(T); });
}

// ---- combo box items

int TComboBoxStrings::Count() const
{
    return FCombo->count();
}

QString TComboBoxStrings::Strings(int Index) const
{
    if (Index < 0 || Index >= Count())
        ListIndexError(Index);
    return FCombo->itemText(Index);
}

void TComboBoxStrings::SetStrings(int Index, const QString& S)
{
    if (Index < 0 || Index >= Count())
        ListIndexError(Index);
    FCombo->setItemText(Index, S);
}

TObject* TComboBoxStrings::Objects(int Index) const
{
    if (Index < 0 || Index >= Count())
        ListIndexError(Index);
    return DataObject(FCombo->itemData(Index));
}

void TComboBoxStrings::SetObjects(int Index, TObject* Obj)
{
    if (Index < 0 || Index >= Count())
        ListIndexError(Index);
    FCombo->setItemData(Index, ObjectData(Obj));
}

void TComboBoxStrings::Insert(int Index, const QString& S)
{
    if (Index < 0 || Index > Count())
        ListIndexError(Index);
    const QString Keep = FCombo->isEditable() ? FCombo->currentText() : QString();
    const int Current = FCombo->currentIndex();
    FCombo->insertItem(Index, S);
    // Adding items neither picks one nor changes the edited text.
    if (Current < 0)
        FCombo->setCurrentIndex(-1);
    if (FCombo->isEditable())
        FCombo->setEditText(Keep);
}

void TComboBoxStrings::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        ListIndexError(Index);
    FCombo->removeItem(Index);
}

void TComboBoxStrings::Clear()
{
    const QString Keep = FCombo->isEditable() ? FCombo->currentText() : QString();
    FCombo->clear();
    if (FCombo->isEditable())
        FCombo->setEditText(Keep);
}

void TComboBoxStrings::SetUpdateState(bool Updating)
{
    FCombo->setUpdatesEnabled(!Updating);
}

// ---- list box items

void TListBoxStrings::SetUpdateState(bool Updating)
{
    FList->setUpdatesEnabled(!Updating);
}

void TListBoxStrings::Check(int Index) const
{
    if (Index < 0 || Index >= Count())
        ListIndexError(Index);
}

int TListBoxStrings::Count() const
{
    return FList->count();
}

QString TListBoxStrings::Strings(int Index) const
{
    Check(Index);
    return FList->item(Index)->text();
}

void TListBoxStrings::SetStrings(int Index, const QString& S)
{
    Check(Index);
    FList->item(Index)->setText(S);
}

TObject* TListBoxStrings::Objects(int Index) const
{
    Check(Index);
    return DataObject(FList->item(Index)->data(Qt::UserRole));
}

void TListBoxStrings::SetObjects(int Index, TObject* Obj)
{
    Check(Index);
    FList->item(Index)->setData(Qt::UserRole, ObjectData(Obj));
}

void TListBoxStrings::Insert(int Index, const QString& S)
{
    if (Index < 0 || Index > Count())
        ListIndexError(Index);
    FList->insertItem(Index, S);
    if (OnItemInserted)
        OnItemInserted(Index);
}

void TListBoxStrings::Delete(int Index)
{
    Check(Index);
    delete FList->takeItem(Index);
}

void TListBoxStrings::Clear()
{
    FList->clear();
}
