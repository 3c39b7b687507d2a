/*
 * Declares TvHTMLLabel, a TLabel whose own DoDrawText lays out the caption, and TvURLLabel, a link
 * label that changes colour under the mouse. TvHTMLLabel holds its caption as an owned string list
 * and, between paints, keeps the anchor list, the hovered anchor and a saved font and brush.
 * MouseMove, MouseLeave and Click override the base handlers, and the anchor list they can use is
 * the one the last paint filled. The private ProcessTag, OpenAnchor, CloseAnchor, DrawLine and
 * DrawPiece all take the same TLineState, so one layout pass shares its state through it.
 */
#pragma once
// A label that lays out and draws a small tag markup (bold, italic, underline, sizes, colours, tabs, a hanging
// indent, line breaks, links and variables) with its own word wrap, and a one-line link label.

#include "base/VelmoCompGlobalCfg.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/StdCtrls.h"

#include <memory>
#include <vector>

// The colour properties are declared as int, while the accessors take and return TColor.
class TvHTMLLabel : public TLabel {
    Q_OBJECT
    Q_PROPERTY(QStringList CaptionStrings READ CaptionStringsList WRITE SetCaptionStringsList)
    Q_PROPERTY(bool CaptionSkipEnter READ CaptionSkipEnter WRITE SetCaptionSkipEnter)
    Q_PROPERTY(bool CaptionSimpleText READ CaptionSimpleText WRITE SetCaptionSimpleText)
    Q_PROPERTY(int FontColor READ FontColor WRITE SetFontColor)
    Q_PROPERTY(int AnchorColor READ AnchorColor WRITE SetAnchorColor)
    Q_PROPERTY(bool ShowText3D READ ShowText3D WRITE SetShowText3D)
    Q_PROPERTY(int ShadowColor READ ShadowColor WRITE SetShadowColor)
    Q_PROPERTY(int ShadowSize READ ShadowSize WRITE SetShadowSize)
    Q_PROPERTY(bool ShowBeveled READ ShowBeveled WRITE SetShowBeveled)
    Q_PROPERTY(int InnerSpace READ InnerSpace WRITE SetInnerSpace)
    Q_PROPERTY(int TabGridWidth READ TabGridWidth WRITE SetTabGridWidth)
public:
    // The dialog code creates these labels with a form as owner and never deletes them itself;
    // they go when their form does.
    explicit TvHTMLLabel(TComponent* AOwner = nullptr);
    ~TvHTMLLabel() override;

    TStrings* CaptionStrings() const { return FCaptionStrings.get(); }
    void SetCaptionStrings(const TStrings* V);
    // CaptionStringsList and its setter are the QStringList form of CaptionStrings, used by the
    // CaptionStrings property.
    QStringList CaptionStringsList() const;
    void SetCaptionStringsList(const QStringList& V);
    bool CaptionSkipEnter() const { return FCaptionSkipEnter; }
    void SetCaptionSkipEnter(bool V);
    // Dialog lines and the status window turn this on for text that comes from outside, such as
    // paths or driver messages, so that it is shown as given instead of being read as markup.
    bool CaptionSimpleText() const { return FCaptionSimpleText; }
    void SetCaptionSimpleText(bool V);
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor V);
    TColor AnchorColor() const { return FAnchorColor; }
    void SetAnchorColor(TColor V);
    bool ShowText3D() const { return FShowText3D; }
    void SetShowText3D(bool V);
    TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor V);
    int ShadowSize() const { return FShadowSize; }
    void SetShadowSize(int V);
    bool ShowBeveled() const { return FShowBeveled; }
    void SetShowBeveled(bool V);
    int InnerSpace() const { return FInnerSpace; }
    void SetInnerSpace(int V);
    int TabGridWidth() const { return FTabGridWidth; }
    void SetTabGridWidth(int V);

    // The links of the last paint, in label coordinates.
    const std::vector<std::unique_ptr<TAnchorInfo>>& Anchors() const { return FAnchors; }
    // The link under the mouse, -1 for none.
    int ActiveAnchor() const { return FActAnchorItem; }

    // Each markup line of a message dialog gets the handler configured for dialogs.
    TAnchorClickEvent OnAnchorClick;
    TGetParameter OnGetParameter;

protected:
    QString GetLabelText() const override;
    void DoDrawText(TRect& R, int Flags) override;
    void Loaded() override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseLeave() override;
    void Click() override;

private:
    // Only declared here; the layout helpers below receive it by reference, so changes made by one
    // are seen by the next.
    struct TLineState;
    QString PrepareText();
    void Changed();
    void ClearAnchors();
    int FindFirstTag(const QString& Text, int& TagIndex) const;
    int ProcessTag(QString& Text, TLineState& S);
    void OpenAnchor(const QString& Tag, TLineState& S);
    void CloseAnchor(TLineState& S);
    void ApplyColorParam(const QString& Param, bool Brush);
    QString DrawLine(TLineState& S, QString& Line);
    QString DrawPiece(TLineState& S, const QString& Run);

    std::unique_ptr<TStringList> FCaptionStrings;
    bool FCaptionSkipEnter = false;
    bool FCaptionSimpleText = false;
    TColor FFontColor = clNone;
    TColor FAnchorColor = clNone;
    bool FShowText3D = false;
    TColor FShadowColor = clBtnShadow;
    int FShadowSize = 1;
    bool FShowBeveled = false;
    int FInnerSpace = 0;
    int FTabGridWidth = 30;

    bool FCaptionAsHint = false;
    bool FColorEnabled = true;
    // Both are held by unique_ptr, so the label frees them when it is destroyed.
    std::unique_ptr<TFont> FBeforeAnchorFont;
    std::unique_ptr<TBrush> FOriginalBrush;
    std::vector<std::unique_ptr<TAnchorInfo>> FAnchors;
    // This is a raw pointer and owns nothing; the objects in FAnchors are owned through their
    // unique_ptrs.
    TAnchorInfo* FActAnchorInfo = nullptr;
    int FActAnchorItem = -1;
    bool FIsAnchorDraw = false;
    QString FLastAnchorText;
};

// A one-line link: underlined, in HotColor under the mouse, hand cursor; a click opens URLCommand through the
// shell service (a web or mail address, or a document; never a program).
class TvURLLabel : public TLabel {
    Q_OBJECT
    Q_PROPERTY(int FontColor READ FontColor WRITE SetFontColor)
    Q_PROPERTY(int HotColor READ HotColor WRITE SetHotColor)
    Q_PROPERTY(QString URLCommand READ URLCommand WRITE SetURLCommand)
public:
    // The status window creates one as its abort link, hidden unless the caller passes an abort
    // handler, and sets its OnClick to call that handler.
    explicit TvURLLabel(TComponent* AOwner = nullptr);

    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor V);
    TColor HotColor() const { return FHotColor; }
    void SetHotColor(TColor V);
    QString URLCommand() const { return FURLCommand; }
    void SetURLCommand(const QString& V);
    bool MouseOver() const { return FMouseOver; }

protected:
    void Loaded() override;
    void MouseEnter() override;
    void MouseLeave() override;
    void DoDrawText(TRect& R, int Flags) override;
    void Click() override;

private:
    // A new link label starts in the highlight colour and turns the hot-light colour under the
    // mouse.
    TColor FFontColor = clHighlight;
    TColor FHotColor = clHotLight;
    QString FURLCommand;
    bool FMouseOver = false;
};
