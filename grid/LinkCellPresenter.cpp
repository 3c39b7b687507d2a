#include "grid/LinkCellPresenter.h"

#include <QUrl>
#include <algorithm>

namespace {

std::unique_ptr<TCellPresenter> Choose(const TPresentationChoice& C)
{
    // A line without a link type makes no link.
    const QString Value = C.ListValue();
    return TLinkCellPresenter::TypeOf(Value) == ltNone ? nullptr : std::make_unique<TLinkCellPresenter>(Value);
}

} // namespace

const TCellPresentationKind TLinkCellPresenter::Kind {"FieldsAsLink", Choose, false};

TvLinkType TLinkCellPresenter::TypeOf(const QString& Value)
{
    const QString V = Value.trimmed();
    if (V.isEmpty())
        return ltNone;
    if (V.compare(QStringLiteral("http://"), Qt::CaseInsensitive) == 0)
        return ltHTTP;
    if (V.compare(QStringLiteral("mailto:"), Qt::CaseInsensitive) == 0)
        return ltMailTo;
    return ltUserDefined;
}

bool TLinkCellPresenter::StyleText(const TCellPaintContext& Cell) const
{
    TFont* Font = Cell.Canvas->Font();
    Font->SetStyle(Font->Style() | fsUnderline);
    if (!Cell.Highlight && Cell.LinkFontColor != clNone)
        Font->SetColor(Cell.LinkFontColor);
    return true;
}

// The address is the text behind the link's scheme, unless the text starts with a scheme of the link's kind or
// holds the link's scheme anywhere (then it is an address of its own).
std::optional<TCellLink> TLinkCellPresenter::LinkOf(const TField* F) const
{
    if (FType == ltNone)
        return std::nullopt;
    if (FType == ltUserDefined)
        return TCellLink {true, QString()};
    const QString T = F ? F->AsString().trimmed() : QString();
    if (T.isEmpty())
        return TCellLink {};
    const QStringList Schemes = FType == ltHTTP ? QStringList {QStringLiteral("http://"), QStringLiteral("https://")}
                                                : QStringList {QStringLiteral("mailto:")};
    const bool OwnAddress = T.contains(FPrefix, Qt::CaseInsensitive)
        || std::any_of(Schemes.begin(), Schemes.end(),
                       [&T](const QString& S) { return T.startsWith(S, Qt::CaseInsensitive); });
    const QString Target = OwnAddress ? T : FPrefix + T;
    const QString Scheme = QUrl(Target).scheme().toLower();
    const bool Allowed = FType == ltHTTP ? Scheme == QLatin1String("http") || Scheme == QLatin1String("https")
                                         : Scheme == QLatin1String("mailto");
    return TCellLink {false, Allowed ? Target : QString()};
}
