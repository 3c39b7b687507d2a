/*
 * Builds components from text form descriptions in two stages: a recursive parser turns each text
 * into a tree of object blocks holding typed values, then a builder creates or finds the
 * components and writes their properties through Qt's meta-object system. Several descriptions of
 * an ancestor and its descendants are all parsed first and then applied in order to one root.
 * References to other components are resolved only once every block is built; then the loading
 * state is cleared, Loaded is called, and the root's creation event runs last. Each syntax or
 * binding error throws EFormError with the source and line.
 */
#include "platform/vcl/FormLoader.h"

#include "platform/vcl/FormClasses.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"

#include <QFile>
#include <QMetaProperty>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

namespace {

// Roots whose components other descriptions may reach as "Root.Component". QPointer turns to null
// when its root is destroyed, so stale entries are skipped and later erased.
std::vector<QPointer<TComponent>>& GlobalRoots()
{
    static std::vector<QPointer<TComponent>> Roots;
    return Roots;
}

// ---- the description's values

enum class TValueKind { Integer, Float, String, Ident, Set, List, Collection, Binary };

struct TItem;

// Kind decides which member holds the value: Int or Float for numbers, Text for strings and
// identifiers, Idents for sets, List for parenthesised lists, Items for collections and Bytes for
// braced hexadecimal data.
struct TValue {
    TValueKind Kind = TValueKind::Integer;
    qlonglong Int = 0;
    double Float = 0;
    QString Text; // string or identifier
    QStringList Idents; // set members
    std::vector<TValue> List;
    std::vector<std::vector<TItem>> Items; // collection items: their property lines
    QByteArray Bytes;
};

struct TItem {
    QString Name;
    TValue Value;
    int Line = 0;
};

// Properties and children are stored apart, so a block's properties are always applied before any
// of its children, whatever their order in the text.
struct TObjectBlock {
    QString Name;
    QString ClassName;
    int Line = 0;
    bool Inherited = false; // "inherited": a component of the ancestor's description, changed here
    std::vector<TItem> Properties;
    std::vector<TObjectBlock> Children;
};

// ---- tokenizer and parser

class TParser {
public:
    TParser(const QString& Text, const QString& Source) : FText(Text), FSource(Source) {}

    // A description holds exactly one root object; anything but blanks after its "end" fails.
    TObjectBlock ParseRoot()
    {
        SkipBlanks();
        TObjectBlock Root = ParseObject();
        SkipBlanks();
        if (FPos < FText.size())
            Fail(QStringLiteral("text after the last \"end\""));
        return Root;
    }

    // Objects, lists and collections nest by recursion: a hostile description must not run the stack out.
    static constexpr int MaxNesting = 100;

    // Fail reports the line the parser has reached; FailAt serves the builder, which reports the
    // line it stored with a block or property. The message reads "Source(Line): What".
    [[noreturn]] void Fail(const QString& What) const { FailAt(FLine, What); }
    [[noreturn]] void FailAt(int Line, const QString& What) const
    {
        throw EFormError(QStringLiteral("%1(%2): %3").arg(FSource).arg(Line).arg(What));
    }

private:
    // Counts the depth of ParseObject and ParseValue calls while they run; a hundred and first
    // nested level fails before it recurses further.
    struct TNestingGuard {
        TParser& P;
        explicit TNestingGuard(TParser& AP) : P(AP)
        {
            if (++P.FDepth > MaxNesting)
                P.Fail(QStringLiteral("objects and values nest deeper than %1 levels").arg(MaxNesting));
        }
        ~TNestingGuard() { --P.FDepth; }
    };

    // Returns a null QChar past the end of the text, so checks on the next character simply fail
    // there instead of reading out of range.
    QChar Peek(int Ahead = 0) const
    {
        return FPos + Ahead < FText.size() ? FText.at(FPos + Ahead) : QChar();
    }

    // Newlines are counted here as they are skipped, so FLine stays right as long as every blank
    // run goes through this method.
    void SkipBlanks()
    {
        while (FPos < FText.size()) {
            const QChar C = FText.at(FPos);
            if (C == QLatin1Char('\n'))
                ++FLine;
            if (!C.isSpace())
                break;
            ++FPos;
        }
    }

    static bool IsIdentStart(QChar C) { return C.isLetter() || C == QLatin1Char('_'); }
    static bool IsIdentChar(QChar C) { return C.isLetterOrNumber() || C == QLatin1Char('_'); }

    // With Dotted, a dot is taken only when a name start follows it: "Font.Style" is read whole,
    // while in "Font." the name ends before the dot.
    QString ReadName(bool Dotted)
    {
        SkipBlanks();
        if (!IsIdentStart(Peek()))
            Fail(QStringLiteral("a name was expected"));
        const int Start = FPos;
        while (IsIdentChar(Peek()) || (Dotted && Peek() == QLatin1Char('.') && IsIdentStart(Peek(1))))
            ++FPos;
        return FText.mid(Start, FPos - Start);
    }

    void Expect(QChar C)
    {
        SkipBlanks();
        if (Peek() != C)
            Fail(QStringLiteral("\"%1\" was expected").arg(C));
        ++FPos;
    }

    // Does not consume the word. The match ignores case and needs a non-name character after the
    // word, so "objects" or "endless" are not taken for keywords.
    bool NextIsKeyword(const char* Word)
    {
        SkipBlanks();
        const QString W = QString::fromLatin1(Word);
        return FText.mid(FPos, W.size()).compare(W, Qt::CaseInsensitive) == 0 && !IsIdentChar(Peek(W.size()));
    }

    // The leading keyword is read as a name only to step over it; whether it was "inherited" is
    // checked before that. The block's line is taken after the keyword, for the builder's error
    // messages.
    TObjectBlock ParseObject()
    {
        const TNestingGuard Guard(*this);
        if (!NextIsKeyword("object") && !NextIsKeyword("inherited"))
            Fail(QStringLiteral("\"object\" was expected"));
        const bool Inherited = NextIsKeyword("inherited");
        ReadName(false);
        TObjectBlock B;
        B.Inherited = Inherited;
        B.Line = FLine;
        B.Name = ReadName(false);
        Expect(QLatin1Char(':'));
        B.ClassName = ReadName(false);
        for (;;) {
            SkipBlanks();
            if (FPos >= FText.size())
                Fail(QStringLiteral("\"end\" of %1 is missing").arg(B.Name));
            // The text is advanced past the three letters of "end" by hand, as NextIsKeyword only
            // looks.
            if (NextIsKeyword("end")) {
                FPos += 3;
                return B;
            }
            if (NextIsKeyword("object") || NextIsKeyword("inherited"))
                B.Children.push_back(ParseObject());
            else
                B.Properties.push_back(ParseProperty());
        }
    }

    // The line is the one where the name ends, so errors about the value point at the property's
    // line.
    TItem ParseProperty()
    {
        TItem P;
        P.Name = ReadName(true);
        P.Line = FLine;
        Expect(QLatin1Char('='));
        P.Value = ParseValue();
        return P;
    }

    // The first character chooses the kind: a quote or # a string, -, $ or a digit a number, [ a
    // set, ( a list, < a collection, { binary data, a letter or _ an identifier.
    TValue ParseValue()
    {
        const TNestingGuard Guard(*this);
        SkipBlanks();
        const QChar C = Peek();
        TValue V;
        if (C == QLatin1Char('\'') || C == QLatin1Char('#')) {
            V.Kind = TValueKind::String;
            V.Text = ReadString();
            // A long text continues after "+" on the next line.
            for (;;) {
                // If no "+" follows, position and line are put back, so the newlines just skipped
                // are counted again by the next SkipBlanks and not twice.
                const int SavePos = FPos, SaveLine = FLine;
                SkipBlanks();
                if (Peek() != QLatin1Char('+')) {
                    FPos = SavePos;
                    FLine = SaveLine;
                    break;
                }
                ++FPos;
                SkipBlanks();
                V.Text += ReadString();
            }
        } else if (C == QLatin1Char('-') || C == QLatin1Char('$') || C.isDigit()) {
            ReadNumber(V);
        } else if (C == QLatin1Char('[')) {
            V.Kind = TValueKind::Set;
            ++FPos;
            SkipBlanks();
            // An empty set "[]" is allowed; if the text ends inside a set, ReadName fails on the
            // null character.
            while (Peek() != QLatin1Char(']')) {
                V.Idents << ReadName(false);
                SkipBlanks();
                if (Peek() == QLatin1Char(','))
                    ++FPos;
                else if (Peek() != QLatin1Char(']'))
                    Fail(QStringLiteral("\",\" or \"]\" was expected"));
                SkipBlanks();
            }
            ++FPos;
        } else if (C == QLatin1Char('(')) {
            V.Kind = TValueKind::List;
            ++FPos;
            // List items are separated by blanks only, without commas, and each may itself be any
            // value.
            for (SkipBlanks(); Peek() != QLatin1Char(')'); SkipBlanks()) {
                if (FPos >= FText.size())
                    Fail(QStringLiteral("\")\" was expected"));
                V.List.push_back(ParseValue());
            }
            ++FPos;
        } else if (C == QLatin1Char('<')) {
            V.Kind = TValueKind::Collection;
            ++FPos;
            // Each item is "item", property lines, "end"; the items' properties stay unparsed into
            // objects until the builder applies them to a new collection item.
            for (SkipBlanks(); Peek() != QLatin1Char('>'); SkipBlanks()) {
                if (!NextIsKeyword("item"))
                    Fail(QStringLiteral("\"item\" was expected"));
                FPos += 4;
                std::vector<TItem> Props;
                while (!NextIsKeyword("end")) {
                    if (FPos >= FText.size())
                        Fail(QStringLiteral("\"end\" of an item is missing"));
                    Props.push_back(ParseProperty());
                }
                FPos += 3;
                V.Items.push_back(std::move(Props));
            }
            ++FPos;
        } else if (C == QLatin1Char('{')) {
            // Blanks and newlines between the digits are dropped, and newlines counted, so the
            // data may span lines.
            V.Kind = TValueKind::Binary;
            ++FPos;
            QString Hex;
            while (FPos < FText.size() && Peek() != QLatin1Char('}')) {
                if (Peek() == QLatin1Char('\n'))
                    ++FLine;
                if (!Peek().isSpace())
                    Hex += Peek();
                ++FPos;
            }
            Expect(QLatin1Char('}'));
            V.Bytes = QByteArray::fromHex(Hex.toLatin1());
        } else if (IsIdentStart(C)) {
            V.Kind = TValueKind::Ident;
            V.Text = ReadName(true);
        } else {
            Fail(QStringLiteral("a value was expected"));
        }
        return V;
    }

    // 'text' with '' for a quote, joined with #nn characters: 'a'#13#10'b'.
    QString ReadString()
    {
        // Quoted parts and #code parts join without a separator until any other character, which
        // ends the string there without consuming it.
        QString S;
        for (;;) {
            if (Peek() == QLatin1Char('\'')) {
                ++FPos;
                for (;;) {
                    if (FPos >= FText.size() || Peek() == QLatin1Char('\n'))
                        Fail(QStringLiteral("unterminated string"));
                    if (Peek() == QLatin1Char('\'')) {
                        if (Peek(1) == QLatin1Char('\'')) {
                            S += QLatin1Char('\'');
                            FPos += 2;
                            continue;
                        }
                        ++FPos;
                        break;
                    }
                    S += Peek();
                    ++FPos;
                }
            } else if (Peek() == QLatin1Char('#')) {
                // "#" without digits fails because converting an empty text fails; codes above a
                // single UTF-16 unit fail too.
                ++FPos;
                const int Start = FPos;
                while (Peek().isDigit())
                    ++FPos;
                bool Ok = false;
                const uint Code = FText.mid(Start, FPos - Start).toUInt(&Ok);
                if (!Ok || Code > 0xFFFF)
                    Fail(QStringLiteral("a character code was expected after \"#\""));
                S += QChar(static_cast<char16_t>(Code));
            } else {
                return S;
            }
        }
    }

    // Takes every letter, digit and dot after the sign and $, then lets the conversion decide, so
    // "12ab" fails as no number instead of stopping early.
    void ReadNumber(TValue& V)
    {
        const int Start = FPos;
        if (Peek() == QLatin1Char('-'))
            ++FPos;
        bool Hex = false;
        if (Peek() == QLatin1Char('$')) {
            Hex = true;
            ++FPos;
        }
        while (Peek().isLetterOrNumber() || Peek() == QLatin1Char('.'))
            ++FPos;
        QString T = FText.mid(Start, FPos - Start);
        bool Ok = false;
        // The hex branch comes first, so the E of "$1E" is read as a digit, not an exponent.
        // "-$10" gives 16, then -16.
        if (Hex) {
            const bool Neg = T.startsWith(QLatin1Char('-'));
            T.remove(QLatin1Char('-')).remove(QLatin1Char('$'));
            V.Int = static_cast<qlonglong>(T.toULongLong(&Ok, 16));
            if (Neg)
                V.Int = -V.Int;
            // $FF000005 is a 32-bit pattern (a system colour), not a large number.
            if (!Neg && V.Int > 0x7FFFFFFF && V.Int <= 0xFFFFFFFF)
                V.Int = static_cast<qint32>(static_cast<quint32>(V.Int));
            V.Kind = TValueKind::Integer;
        } else if (T.contains(QLatin1Char('.')) || T.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
            V.Float = T.toDouble(&Ok);
            V.Kind = TValueKind::Float;
        } else {
            V.Int = T.toLongLong(&Ok);
            V.Kind = TValueKind::Integer;
        }
        if (!Ok)
            Fail(QStringLiteral("\"%1\" is no number").arg(T));
    }

    QString FText;
    QString FSource;
    int FPos = 0;
    int FLine = 1;
    int FDepth = 0;
};

// ---- building

class TParser;

// Keeps the parser so that a reference that cannot be resolved later is reported against the
// description it came from.
struct TFixup {
    QObject* Target;
    QMetaProperty Property;
    QString ComponentName;
    int Line;
    const TParser* Parser;
};

class TBuilder {
public:
    TBuilder(TComponent* Root, const TFormBindings& Bindings) : FRoot(Root), FBindings(Bindings) {}

    // Descriptions of an ancestor and its descendants, ancestor first: each later one changes the components
    // of those before it ("inherited") and adds its own.
    void Build(const std::vector<std::pair<const TParser*, TObjectBlock>>& Descriptions)
    {
        for (const auto& D : Descriptions)
            FRootNames << D.second.Name;
        // Every root name of the chain is kept, so a reference to the ancestor's root name
        // resolves to this root too; the root itself takes the last description's name.
        FRoot->SetName(UniqueRootName(Descriptions.back().second.Name));
        MarkLoading(FRoot);
        for (const auto& [Parser, RootBlock] : Descriptions) {
            FParser = Parser;
            // Only the first description may start with "object"; each later one must start with
            // "inherited", since it changes the same root.
            if (&RootBlock != &Descriptions.front().second && !RootBlock.Inherited)
                FParser->FailAt(RootBlock.Line, QStringLiteral("\"inherited\" was expected"));
            ApplyProperties(FRoot, RootBlock.Properties);
            for (const TObjectBlock& B : RootBlock.Children)
                BuildChild(B, FRoot);
        }
        Finish(Descriptions.back().first, Descriptions.back().second);
    }

private:
    void Finish(const TParser* LastParser, const TObjectBlock& RootBlock)
    {
        // References run after all blocks are built, so a property may name a component declared
        // further down. The value is first written as a QObject pointer, else as the property's
        // own pointer type.
        for (const TFixup& F : FFixups) {
            FParser = F.Parser;
            TComponent* C = FindByName(F.ComponentName);
            if (!C)
                FParser->FailAt(F.Line, QStringLiteral("there is no component \"%1\"").arg(F.ComponentName));
            if (!F.Property.write(F.Target, QVariant::fromValue(static_cast<QObject*>(C)))
                && !F.Property.write(F.Target, QVariant(F.Property.metaType(), &C)))
                FParser->FailAt(F.Line, QStringLiteral("\"%1\" does not fit %2").arg(F.ComponentName,
                                                                                     F.Property.name()));
        }
        FParser = LastParser;
        // Each field of the bindings must name a component that its check accepts; the error
        // points at the last description's root line.
        for (auto It = FBindings.Fields().begin(); It != FBindings.Fields().end(); ++It) {
            TComponent* C = FindByName(It.key());
            if (!C || !It.value()(C))
                FParser->FailAt(RootBlock.Line,
                               QStringLiteral("the form needs a component \"%1\" of its class").arg(It.key()));
        }
        // Every component leaves the loading state before any Loaded call, so Loaded finds all
        // others loaded too; the calls run in creation order, the root first.
        for (TComponent* C : FLoaded)
            C->SetComponentState(C->ComponentState() & ~csLoading);
        for (TComponent* C : FLoaded)
            C->Loaded();
    }

    void MarkLoading(TComponent* C)
    {
        C->SetComponentState(C->ComponentState() | csLoading);
        FLoaded.push_back(C);
    }

    // A second form of the same description under one owner is named Name_1, Name_2 ..., as a form made
    // at run time is.
    QString UniqueRootName(const QString& Name) const
    {
        const TComponent* Owner = FRoot->Owner();
        QString Unique = Name;
        for (int i = 1; Owner && Owner->FindComponent(Unique) && Owner->FindComponent(Unique) != FRoot; ++i)
            Unique = Name + u'_' + QString::number(i);
        return Unique;
    }

    // Root names first, case-insensitively; then the root's own components; then the
    // "Root.Component" form among the global roots.
    TComponent* FindByName(const QString& Name) const
    {
        if (FRootNames.contains(Name, Qt::CaseInsensitive) || Name.compare(FRoot->Name(), Qt::CaseInsensitive) == 0)
            return FRoot;
        if (TComponent* C = FRoot->FindComponent(Name))
            return C;
        return FindGlobalComponent(Name);
    }

    void BuildChild(const TObjectBlock& B, TComponent* Container)
    {
        // An inherited block must name a component an earlier description created; it is changed
        // in place and its children are built under it.
        if (B.Inherited) {
            TComponent* C = FRoot->FindComponent(B.Name);
            if (!C)
                FParser->FailAt(B.Line, QStringLiteral("there is no inherited component %1").arg(B.Name));
            ApplyProperties(C, B.Properties);
            for (const TObjectBlock& Child : B.Children)
                BuildChild(Child, C);
            return;
        }
        const TComponentFactory* Factory = FindComponentClass(B.ClassName);
        if (!Factory)
            FParser->FailAt(B.Line, QStringLiteral("unknown class %1").arg(B.ClassName));
        if (FRoot->FindComponent(B.Name))
            FParser->FailAt(B.Line, QStringLiteral("a component named %1 already exists").arg(B.Name));
        // The root owns each new component, whichever block it is nested in; the container only
        // decides the parent. It is placed before its properties are written, so they are set on a
        // component that already has its parent.
        TComponent* C = (*Factory)(FRoot);
        C->SetName(B.Name);
        MarkLoading(C);
        PlaceIn(C, Container, B.Line);
        ApplyProperties(C, B.Properties);
        for (const TObjectBlock& Child : B.Children)
            BuildChild(Child, C);
    }

    // Menu items go into a menu's Items or a parent item; controls need a windowed container;
    // other components are only owned by the root and placed nowhere.
    void PlaceIn(TComponent* C, TComponent* Container, int Line)
    {
        if (auto* Item = dynamic_cast<TMenuItem*>(C)) {
            if (auto* Menu = dynamic_cast<TMenu*>(Container))
                Menu->Items()->Add(Item);
            else if (auto* Parent = dynamic_cast<TMenuItem*>(Container))
                Parent->Add(Item);
            else
                FParser->FailAt(Line, QStringLiteral("a menu item belongs in a menu"));
            return;
        }
        if (auto* Ctl = dynamic_cast<TControl*>(C)) {
            auto* Parent = dynamic_cast<TWinControl*>(Container);
            if (!Parent)
                FParser->FailAt(Line, QStringLiteral("%1 cannot hold controls").arg(Container->Name()));
            Ctl->SetParent(Parent);
        }
    }

    void ApplyProperties(QObject* Target, const std::vector<TItem>& Props)
    {
        for (const TItem& P : Props)
            ApplyProperty(Target, P);
    }

    void ApplyProperty(QObject* Target, const TItem& P)
    {
        // A dotted name walks sub-objects: "Font.Style" reads the Font property as an object and
        // sets Style on it.
        QStringList Path = P.Name.split(QLatin1Char('.'));
        // "Items.Strings = (...)" sets the string list property Items.
        if (Path.size() > 1 && Path.last().compare(QLatin1String("Strings"), Qt::CaseInsensitive) == 0)
            Path.removeLast();
        QObject* Obj = Target;
        for (int i = 0; i + 1 < Path.size(); ++i) {
            const QMetaProperty Sub = FindProperty(Obj, Path.at(i), P.Line);
            Obj = Sub.read(Obj).value<QObject*>();
            if (!Obj)
                FParser->FailAt(P.Line, QStringLiteral("%1 has no parts").arg(Path.at(i)));
        }
        const QString& Name = Path.last();
        // An event: "OnClick", or a dataset's "BeforePost" and "AfterScroll".
        if (P.Value.Kind == TValueKind::Ident && !EventSetters(Name).empty()) {
            WireEvent(Obj, Name, P);
            return;
        }
        const QMetaProperty Prop = FindProperty(Obj, Name, P.Line);
        if (P.Value.Kind == TValueKind::Collection) {
            auto* Coll = dynamic_cast<TLoadableCollection*>(Prop.read(Obj).value<QObject*>());
            if (!Coll)
                FParser->FailAt(P.Line, QStringLiteral("%1 is no collection").arg(Name));
            for (const std::vector<TItem>& ItemProps : P.Value.Items)
                ApplyProperties(Coll->AddItem(), ItemProps);
            return;
        }
        // An identifier on a property that holds a QObject pointer names a component, which may
        // not exist yet, so it is kept for Finish.
        if (P.Value.Kind == TValueKind::Ident && (Prop.metaType().flags() & QMetaType::PointerToQObject)) {
            FFixups.push_back({Obj, Prop, P.Value.Text, P.Line, FParser});
            return;
        }
        const QVariant V = Convert(P, Prop);
        if (!Prop.write(Obj, V))
            FParser->FailAt(P.Line, QStringLiteral("bad value for %1").arg(P.Name));
    }

    // Compares names without case over all properties the meta-object has, its base classes'
    // included; FailAt does not return, so nothing follows the loop.
    QMetaProperty FindProperty(QObject* Obj, const QString& Name, int Line) const
    {
        const QMetaObject* M = Obj->metaObject();
        for (int i = 0; i < M->propertyCount(); ++i)
            if (QString::fromLatin1(M->property(i).name()).compare(Name, Qt::CaseInsensitive) == 0)
                return M->property(i);
        FParser->FailAt(Line, QStringLiteral("unknown property %1 of %2").arg(Name, M->className()));
    }

    // A member of the property's enumeration or set, else a named integer constant or a colour.
    int IdentValue(const QString& Ident, const QMetaProperty& Prop, int Line) const
    {
        // An enumeration property accepts only its own keys, with no fallback; any other property
        // tries the named constants, such as mrOk, then colour names.
        int Value = 0;
        if (Prop.metaType().flags() & QMetaType::IsEnumeration) {
            const QMetaEnum Enum = PublishedEnum(Prop.metaType());
            if (!Enum.isValid())
                FParser->FailAt(Line, QStringLiteral("the values of %1 have no names (%2 is not declared with Q_ENUM)")
                                         .arg(QLatin1String(Prop.name()), QLatin1String(Prop.metaType().name())));
            if (EnumKeyValue(Enum, Ident, Value))
                return Value;
        } else if (FindIntegerConst(Ident, Value)) {
            return Value;
        } else {
            TColor Color = 0;
            if (IdentToColor(Ident, Color))
                return Color;
        }
        FParser->FailAt(Line, QStringLiteral("unknown value %1").arg(Ident));
    }

    QVariant Convert(const TItem& P, const QMetaProperty& Prop) const
    {
        const TValue& V = P.Value;
        const int Type = Prop.metaType().id();
        // Declared to return QVariant so that each case can return it, though FailAt always
        // throws.
        auto Bad = [&]() -> QVariant {
            FParser->FailAt(P.Line, QStringLiteral("bad value for %1").arg(P.Name));
        };
        // Booleans accept only True or False; integers reach double properties as doubles but
        // never bool or string ones; identifiers never fill a string or a double.
        switch (V.Kind) {
        case TValueKind::Integer:
            if (Type == QMetaType::Bool)
                return Bad();
            if (Type == QMetaType::Double)
                return QVariant(static_cast<double>(V.Int));
            if (Type == QMetaType::QString)
                return Bad();
            return ToPropertyType(QVariant(static_cast<int>(V.Int)), Prop, P);
        case TValueKind::Float:
            if (Type != QMetaType::Double && Type != QMetaType::Float)
                return Bad();
            return QVariant(V.Float);
        case TValueKind::String:
            if (Type != QMetaType::QString)
                return Bad();
            return QVariant(V.Text);
        case TValueKind::Ident:
            if (Type == QMetaType::Bool) {
                if (V.Text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                    return QVariant(true);
                if (V.Text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                    return QVariant(false);
                return Bad();
            }
            if (Type == QMetaType::QString || Type == QMetaType::Double)
                return Bad();
            return ToPropertyType(QVariant(IdentValue(V.Text, Prop, P.Line)), Prop, P);
        // Only a flag enumeration takes a set; its members are or'ed: members worth 1 and 4 give
        // 5.
        case TValueKind::Set: {
            if (!PublishedEnum(Prop.metaType()).isFlag())
                return Bad();
            int Bits = 0;
            for (const QString& Id : V.Idents)
                Bits |= IdentValue(Id, Prop, P.Line);
            return ToPropertyType(QVariant(Bits), Prop, P);
        }
        case TValueKind::List: {
            if (Type != QMetaType::QStringList)
                return Bad();
            QStringList L;
            for (const TValue& Item : V.List) {
                if (Item.Kind != TValueKind::String)
                    return Bad();
                L << Item.Text;
            }
            return QVariant(L);
        }
        case TValueKind::Binary:
            if (Type != QMetaType::QByteArray)
                return Bad();
            return QVariant(V.Bytes);
        case TValueKind::Collection:
            break;
        }
        return Bad();
    }

    // An int for an enumeration-typed property becomes that enumeration.
    QVariant ToPropertyType(QVariant V, const QMetaProperty& Prop, const TItem& P) const
    {
        if (Prop.metaType().id() == QMetaType::Int)
            return V;
        if (!(Prop.metaType().flags() & QMetaType::IsEnumeration))
            FParser->FailAt(P.Line, QStringLiteral("bad value for %1").arg(P.Name));
        const int I = V.toInt();
        return QVariant(Prop.metaType(), &I);
    }

    // Each setter registered under the event name is tried in turn. NotThisClass moves on to the
    // next; WrongType is remembered but the rest are still tried; only after none succeeded does
    // it fail, naming a wrong handler type before an unknown event.
    void WireEvent(QObject* Obj, const QString& EventName, const TItem& P)
    {
        auto* C = dynamic_cast<TComponent*>(Obj);
        const std::any* Handler = FBindings.FindHandler(P.Value.Text);
        if (!Handler)
            FParser->FailAt(P.Line, QStringLiteral("unknown handler %1").arg(P.Value.Text));
        bool WrongType = false;
        for (const TEventSetter& Setter : EventSetters(EventName)) {
            switch (C ? Setter(C, *Handler) : TEventAssign::NotThisClass) {
            case TEventAssign::Done: return;
            case TEventAssign::WrongType: WrongType = true; break;
            case TEventAssign::NotThisClass: break;
            }
        }
        if (WrongType)
            FParser->FailAt(P.Line, QStringLiteral("handler %1 does not fit %2").arg(P.Value.Text, EventName));
        FParser->FailAt(P.Line, QStringLiteral("unknown event %1 of %2").arg(EventName, Obj->metaObject()->className()));
    }

    TComponent* FRoot;
    QStringList FRootNames;
    const TParser* FParser = nullptr;
    const TFormBindings& FBindings;
    std::vector<TComponent*> FLoaded;
    std::vector<TFixup> FFixups;
};

} // namespace

// Removing the root first keeps it in the list only once, at the end.
void RegisterGlobalRoot(TComponent* Root)
{
    UnregisterGlobalRoot(Root);
    GlobalRoots().emplace_back(Root);
}

// Dead pointers are erased along with the given root.
void UnregisterGlobalRoot(TComponent* Root)
{
    auto& Roots = GlobalRoots();
    std::erase_if(Roots, [Root](const QPointer<TComponent>& R) { return !R || R == Root; });
}

// "Form1.Button1" splits at the first dot into the root "Form1" and the component "Button1". No
// dot, or a leading one, gives null, and only the first root of that name is searched.
TComponent* FindGlobalComponent(const QString& DottedName)
{
    const int Dot = DottedName.indexOf(u'.');
    if (Dot <= 0)
        return nullptr;
    const QString RootName = DottedName.left(Dot);
    for (const QPointer<TComponent>& R : GlobalRoots())
        if (R && R->Name().compare(RootName, Qt::CaseInsensitive) == 0)
            return R->FindComponent(DottedName.mid(Dot + 1));
    return nullptr;
}

// The name is upper-cased before the lookup, so a handler is found only if it was stored under its
// upper-case name.
const std::any* TFormBindings::FindHandler(const QString& Name) const
{
    const auto It = FHandlers.constFind(Name.toUpper());
    return It == FHandlers.constEnd() ? nullptr : &*It;
}

namespace {

// All texts are parsed before anything is built, so a syntax error in any of them fails before a
// component is created. The parsers stay alive through the build, because blocks and fixups keep
// raw pointers to them for error messages. The tab chain is set up and OnCreate runs only after
// Loaded. SourceNames needs an entry for each text.
void ReadFormTexts(TComponent* Root, const QStringList& Texts, const QStringList& SourceNames,
                   const TFormBindings& Bindings)
{
    RegisterStandardFormClasses();
    std::vector<std::unique_ptr<TParser>> Parsers;
    std::vector<std::pair<const TParser*, TObjectBlock>> Descriptions;
    for (int i = 0; i < Texts.size(); ++i) {
        Parsers.push_back(std::make_unique<TParser>(Texts.at(i), SourceNames.at(i)));
        Descriptions.emplace_back(Parsers.back().get(), Parsers.back()->ParseRoot());
    }
    TBuilder(Root, Bindings).Build(Descriptions);
    if (auto* W = qobject_cast<TWinControl*>(Root))
        W->UpdateTabChain();
    if (auto* F = qobject_cast<TForm*>(Root))
        F->DoCreate();
    else if (auto* D = qobject_cast<TDataModule*>(Root))
        D->DoCreate();
}

// The file is read whole and decoded as UTF-8; a file that cannot be opened throws the same error
// type as a bad description.
QString ReadDescriptionFile(const QString& Path)
{
    QFile F(Path);
    if (!F.open(QIODevice::ReadOnly))
        throw EFormError(QStringLiteral("Cannot read the form description %1").arg(Path));
    return QString::fromUtf8(F.readAll());
}

} // namespace

void ReadFormText(TComponent* Root, const QString& Text, const QString& SourceName, const TFormBindings& Bindings)
{
    ReadFormTexts(Root, {Text}, {SourceName}, Bindings);
}

void ReadFormDescription(TComponent* Root, const QString& Path, const TFormBindings& Bindings)
{
    // The path also serves as the source name in error messages.
    ReadFormText(Root, ReadDescriptionFile(Path), Path, Bindings);
}

// Paths go ancestor first, and every file is read before any is parsed, so a missing file fails
// before anything is built.
void ReadInheritedFormDescription(TComponent* Root, const QStringList& Paths, const TFormBindings& Bindings)
{
    QStringList Texts;
    for (const QString& Path : Paths)
        Texts << ReadDescriptionFile(Path);
    ReadFormTexts(Root, Texts, Paths, Bindings);
}

void ReadInheritedFormText(TComponent* Root, const QStringList& Texts, const QStringList& SourceNames,
                           const TFormBindings& Bindings)
{
    ReadFormTexts(Root, Texts, SourceNames, Bindings);
}
