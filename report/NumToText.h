#pragma once
// Amounts in words, in Czech or English, optionally with a currency word and the hundredths as a subcurrency.

#include <QString>
#include <array>
#include <cstdint>

// Walks the amount in groups of three digits and asks the language class for each word.
// exp is the place of a group: 1 units, 2 thousands, 3 millions, 4 billions, 5 trillions;
// 0 stands for the hundredths and for the units digit after a tens word.
class TNumToTextUniv {
public:
    virtual ~TNumToTextUniv() = default;

    double Value = 0;
    QString Text;
    QString Separator;
    QString Currency;
    QString SubCurrency;

    void AddText(const QString& v);
    void Convert();

protected:
    virtual void AddCurrency() = 0;
    virtual void AddSubCurrency() = 0;
    virtual void AddNegative() = 0;
    virtual void AddDigit(int num, int exp) = 0;
    virtual void AddTens(int num, int exp) = 0;
    virtual void AddHundreds(int num, int exp) = 0;
    virtual void AddExp(int num, int exp) = 0;
    virtual QString ZeroWord() const = 0;

    // Below 20 the number itself, else the tens word of Tens and the units digit.
    using TTensWords = std::array<const char*, 10>;
    void SpellTens(int num, int exp, const TTensWords& Tens);

    // The whole units of the rounded amount: singular and plural follow them.
    std::int64_t Units() const { return FUnits; }
    // "short" and "long" select the built-in currency words.
    bool BuiltInCurrency() const;
    bool LongCurrency() const;

private:
    std::int64_t FUnits = 0;
};

class TNumToTextEN : public TNumToTextUniv {
protected:
    void AddCurrency() override;
    void AddSubCurrency() override;
    void AddNegative() override;
    void AddDigit(int num, int exp) override;
    void AddTens(int num, int exp) override;
    void AddHundreds(int num, int exp) override;
    void AddExp(int num, int exp) override;
    QString ZeroWord() const override;
};

class TNumToTextCZ : public TNumToTextUniv {
protected:
    void AddCurrency() override;
    void AddSubCurrency() override;
    void AddNegative() override;
    void AddDigit(int num, int exp) override;
    void AddTens(int num, int exp) override;
    void AddHundreds(int num, int exp) override;
    void AddExp(int num, int exp) override;
    QString ZeroWord() const override;
};

QString NumToTextLang(const QString& Lang, const QString& Separator, const QString& Currency,
                      const QString& SubCurrency, double Value);
QString NumToTextEN(const QString& Separator, const QString& Currency, const QString& SubCurrency, double Value);
QString NumToTextCZ(const QString& Separator, const QString& Currency, const QString& SubCurrency, double Value);
