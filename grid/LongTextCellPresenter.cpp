/*
 * Picks the long-text presentation for a field the memo test accepts, counting plain string fields
 * too; the memo glyph option picks the memo dialog as editor.
 */
#include "grid/LongTextCellPresenter.h"

#include "grid/MemoCellPresenter.h"

namespace {

std::unique_ptr<TCellPresenter> Choose(const TPresentationChoice& C)
{
    if (!TMemoCellPresenter::IsMemoCell(C.Field, C.Options, true))
        return nullptr;
    return std::make_unique<TLongTextCellPresenter>(C.Options.Memo == obtGlyph);
}

} // namespace

const TCellPresentationKind TLongTextCellPresenter::Kind {nullptr, Choose, false};
