#pragma once
// A template text read once and expanded many times. A scan's body is expanded for every record: where its blocks,
// nested scans and tags stand, and what each tag asks for, is found on the first record it is needed and kept for
// the others, so that a record costs only the values it shows. Everything kept follows from the text alone.

#include "report/RTFReport2.h"
#include "report/RTFReport2_Blocks.h"
#include "report/RTFReport2_Output.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <unordered_map>
#include <vector>

// How a field tag's value is written once its field is known: straight into the output for the common kinds, or
// through the general path that handles every format.
enum class TFieldOutput { General, Text, Number };

// A field that a tag names, looked up once in the dataset it was found in, and how its value is written.
struct TFieldRef {
    QPointer<TDataSet> DataSet;
    QPointer<TField> Field;
    TFieldOutput Output = TFieldOutput::General;
};

// One tag of a plain text, between the delimiters at Open and Close.
struct TTagNode {
    int Open = 0, Close = 0;
    // Tags the engine never evaluates (comments, bookmarks, overlong texts).
    bool Skipped = false;
    // The tag's text as evaluated, and the formatting words a word processor put inside it (RTF).
    QString Text, Ctrl;
    // A value tag of a field, taken apart: slot, field, format, justification.
    bool IsField = false;
    int Slot = -1;
    QString FieldPart, Format;
    // A calculation tag ("="), taken apart: its expression, format and justification.
    bool IsCalculation = false;
    QString Expression;
    int LeftWidth = 0, RightWidth = 0;
    TFieldRef Field;
    // The next tag when this one gave a value and when it did not: an index, Unknown until first needed, or None.
    int NextHandled = Unknown, NextUnhandled = Unknown;

    static constexpr int Unknown = -1;
    static constexpr int None = -2;
};

// A text without scans or blocks between its tags. Its tags are read when first reached; a tag that gives no value
// leaves its closing delimiter to open the next one, so each tag knows its successor for both cases.
struct TCompiledPlain {
    // Kept: expanded again for other records.
    TCompiledPlain(QString AText, bool ADataText, bool AKept = false);

    const QString Text;
    // Text from data: what stands between its tags is escaped in RTF output.
    const bool DataText;
    // Inline blocks are chosen per record: such a text is resolved and read again each time.
    const bool HasBlocks;
    const bool Kept;
    std::vector<std::unique_ptr<TTagNode>> Nodes; // each where it was made: walks hold on to nodes
    std::unordered_map<int, int> NodeAt; // by opening delimiter
    int First = TTagNode::Unknown;
    // A kept text whose tags are all field tags (which always give a value) is walked the same way every time:
    // once walked, its tags in order.
    enum TFieldWalk { Unseen, Fields, Other } FieldWalk = Unseen;
    std::vector<TTagNode*> FieldNodes;
    // The text before each of them and after the last (not of a text from data, which is escaped in RTF).
    std::vector<TOutputText> Literals;
};

// Where the blocks and scans of a text stand.
struct TBodyLayout {
    explicit TBodyLayout(const QString& Text);
    const TConditionBlocks Blocks;
    const std::vector<int> Scans;
};

struct TScanPlan;

// One pass over a body: a plain piece (or none) and the scan block after it (or none).
struct TBodyStep {
    TCompiledPlain* Plain = nullptr;
    TScanPlan* Scan = nullptr;
};

// A text with blocks and scans: its plain pieces and scan blocks, each kept by where it stands (and where the piece
// of text it was found in ends, since that bounds every search in it).
struct TCompiledBody {
    explicit TCompiledBody(QString AText);
    ~TCompiledBody();

    const QString Text;
    const TBodyLayout Layout;
    std::unordered_map<qint64, std::unique_ptr<TCompiledPlain>> Plains;
    std::unordered_map<qint64, std::unique_ptr<TScanPlan>> Scans;
    // The conditions of its blocks, by where they open.
    std::unordered_map<int, QString> Conditions;
    // A body without blocks takes the same passes for every record: once all they need is kept, they are kept
    // in order and walked without looking anything up.
    std::vector<TBodyStep> Steps;
    bool StepsKept = false;
};

// A scan block read once: its options, where the text goes on after it, and its parts. The parts are read when
// first expanded, in the order a scan expands them.
struct TScanPlan {
    TScanInfo SI;
    // What stands between two rows.
    TOutputText Between;
    QString Tag;
    // The calculated fields its header defines, defined again for each run of the scan.
    std::vector<TCalcDefinition> CalcDefinitions;
    int End = 0;
    bool HasHeader = false;
    QString HeaderText, BodyText, FooterText;
    std::unique_ptr<TCompiledBody> Header, Body, Footer;
    // Room for its records was made in the output (on the first record of its first run).
    bool RoomExpected = false;
};

// An arithmetic expression read once (see TCalcParser). Sums and products keep their terms in a row, so that long
// chains are walked without going deeper.
struct TCalcNode {
    enum TKind { Number, Operand, Negate, Plus, Group, Unclosed, Sum, Product, TooDeep };
    struct TTerm {
        QChar Op; // before the term; none before the first
        std::unique_ptr<TCalcNode> Node;
    };
    // An operand other than a number: its text, and the field it names once found.
    struct TOperand {
        QString Text;
        TFieldRef Field;
    };
    TKind Kind = Number;
    double Value = 0; // a number written out, or 0 for nothing
    std::unique_ptr<TOperand> Named;
    std::unique_ptr<TCalcNode> Inner; // of a sign or a parenthesis
    std::vector<TTerm> Terms;
};

// A calculation read once: its text, its nodes and what evaluating them needs besides.
struct TCalcTree {
    QString Expression;
    std::unique_ptr<TCalcNode> Root;
    // Text is left over after the expression: an error once it is evaluated.
    bool Trailing = false;
    // The separators numbers were read with.
    QChar DecimalSeparator, ThousandSeparator;
    // What keeping it costs, in characters.
    qsizetype Weight = 0;
};

// A chain of conditions joined by " and " or " or ": its parts, each with whether the "not "s before it (and before
// the parts ahead of it) turn it.
struct TChainPart {
    QString Text;
    bool Negate = false;
};

// A comparison: its operator (an index, or -1 for a single operand) and the two sides, trimmed.
struct TComparison {
    int Operator = -1;
    QString Left, Right;
};

// What calculations and conditions a run has read, by their text.
struct TCalcCache {
    std::unordered_map<QString, std::unique_ptr<TCalcTree>> Trees;
    // By joiner: " and " chains, " or " chains.
    std::unordered_map<QString, std::vector<TChainPart>> Chains[2];
    std::unordered_map<QString, TComparison> Comparisons;
};
