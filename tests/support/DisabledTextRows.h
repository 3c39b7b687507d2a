#pragma once
// Each kind of control three times in a row: enabled, disabled, and enabled on a disabled panel. The darkest ink
// in each one's text area tells the black of enabled text from the grey of disabled text.

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "support/SaveShot.h"

#include <QTest>
#include <algorithm>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

// The lightness of the darkest ink in Area of the control's picture, or -1 when nothing there stands out from the
// background (the area's most common lightness).
inline int DarkestInk(TControl* C, const TRect& Area)
{
    const QImage I = C->Widget()->grab().toImage();
    std::vector<int> L;
    for (int Y = std::max(Area.Top, 0); Y < std::min(Area.Bottom, I.height()); ++Y)
        for (int X = std::max(Area.Left, 0); X < std::min(Area.Right, I.width()); ++X)
            L.push_back(I.pixelColor(X, Y).lightness());
    if (L.empty())
        return -1;
    std::nth_element(L.begin(), L.begin() + L.size() / 2, L.end());
    const int Face = L[L.size() / 2];
    const int Darkest = *std::min_element(L.begin(), L.end());
    return Darkest < Face - 25 ? Darkest : -1;
}

class DisabledTextRows {
public:
    enum TColumn { Enabled, Disabled, OnDisabledPanel };
    static constexpr int Width = 150;

    // Makes one control of the kind on Parent, with its text.
    using TMake = std::function<TControl*(TWinControl* Parent)>;

    explicit DisabledTextRows(TForm& AForm) : Form(AForm) {}

    // A row of the kind, Height high; its text lies in TextArea (in the control's coordinates).
    void Row(const char* Name, const TMake& Make, int Height = 24, TRect TextArea = {})
    {
        auto* Caption = new TLabel(&Form);
        Caption->SetParent(&Form);
        Caption->SetBounds(8, FTop + 4, 120, 16);
        Caption->SetCaption(QString::fromLatin1(Name));
        TKind K{Name, {}, TextArea.Right > 0 ? TextArea : Rect(3, 3, Width - 3, Height - 3)};
        for (int Col = Enabled; Col <= OnDisabledPanel; ++Col) {
            const int Left = 130 + Col * (Width + 10);
            TWinControl* Parent = &Form;
            if (Col == OnDisabledPanel) {
                auto* Panel = new TPanel(&Form);
                Panel->SetParent(&Form);
                Panel->SetBevelOuter(bvNone);
                Panel->SetCaption(QString());
                Panel->SetBounds(Left, FTop, Width, Height);
                Panel->SetEnabled(false);
                Parent = Panel;
            }
            TControl* C = Make(Parent);
            C->SetBounds(Parent == &Form ? Left : 0, Parent == &Form ? FTop : 0, Width, Height);
            if (Col == Disabled)
                C->SetEnabled(false);
            K.Shown[Col] = C;
        }
        Kinds.push_back(K);
        FTop += Height + 8;
    }

    // Shows the form with every row and saves its picture under Name.
    void Show(const QString& Name)
    {
        Form.SetBounds(0, 0, 130 + 3 * (Width + 10), FTop + 8);
        Form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.Widget()));
        QCoreApplication::processEvents();
        SaveShot(Form.Widget()->grab().toImage(), Name);
    }

    // Enabled text is black; disabled text, the control's own or its panel's, is the grey of disabled text (labels
    // keep the class library's engraved look, whose text is in the shadow colour).
    void Check() const
    {
        const int Grey = std::min(ColorToQColor(clGrayText).lightness(), ColorToQColor(clBtnShadow).lightness());
        ASSERT_GT(Grey, 100);
        for (const TKind& K : Kinds) {
            const int On = DarkestInk(K.Shown[Enabled], K.TextArea);
            EXPECT_GE(On, 0) << K.Name;
            EXPECT_LT(On, 80) << K.Name;
            for (int Col : {Disabled, OnDisabledPanel}) {
                const int Off = DarkestInk(K.Shown[Col], K.TextArea);
                EXPECT_GE(Off, Grey - 12) << K.Name << (Col == Disabled ? " disabled" : " on a disabled panel");
            }
        }
    }

private:
    struct TKind {
        const char* Name;
        std::array<TControl*, 3> Shown;
        TRect TextArea;
    };

    TForm& Form;
    std::vector<TKind> Kinds;
    int FTop = 8;
};
