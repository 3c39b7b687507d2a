#pragma once
// The common dialogs as components; each runs through the dialog service.

#include "platform/core/Component.h"
#include "platform/vcl/DialogService.h"
#include "platform/vcl/Graphics.h"

#include <memory>

#include <QStringList>

// "Text|*.txt;*.text|All|*.*" in Qt's form: "Text (*.txt *.text);;All (*.*)".
QString FilterToQt(const QString& Filter);

// In a namespace only so that the form loader knows the set by name; the code uses it unqualified.
namespace DialogsTypes {
Q_NAMESPACE
enum TOpenOption { ofOverwritePrompt = 1, ofAllowMultiSelect = 2, ofPathMustExist = 4, ofFileMustExist = 8 };
Q_DECLARE_FLAGS(TOpenOptions, TOpenOption)
Q_FLAG_NS(TOpenOptions)
} // namespace DialogsTypes
Q_DECLARE_OPERATORS_FOR_FLAGS(DialogsTypes::TOpenOptions)
using DialogsTypes::TOpenOption;
using DialogsTypes::TOpenOptions;
using enum DialogsTypes::TOpenOption;

class TOpenDialog : public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Filter READ Filter WRITE SetFilter)
    Q_PROPERTY(int FilterIndex READ FilterIndex WRITE SetFilterIndex)
    Q_PROPERTY(QString InitialDir READ InitialDir WRITE SetInitialDir)
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(QString DefaultExt READ DefaultExt WRITE SetDefaultExt)
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
    Q_PROPERTY(TOpenOptions Options READ Options WRITE SetOptions)
public:
    explicit TOpenDialog(TComponent* AOwner = nullptr) : TComponent(AOwner) {}

    // True when the user chose; FileName, Files and FilterIndex then hold the choice.
    virtual bool Execute();

    QString Filter() const { return FFilter; }
    void SetFilter(const QString& V) { FFilter = V; }
    int FilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(int V) { FFilterIndex = V; }
    QString InitialDir() const { return FInitialDir; }
    void SetInitialDir(const QString& V) { FInitialDir = V; }
    QString FileName() const { return FFileName; }
    void SetFileName(const QString& V) { FFileName = V; }
    QString DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const QString& V) { FDefaultExt = V; }
    QString Title() const { return FTitle; }
    void SetTitle(const QString& V) { FTitle = V; }
    TOpenOptions Options() const { return FOptions; }
    void SetOptions(TOpenOptions V) { FOptions = V; }
    const QStringList& Files() const { return FFiles; }

protected:
    virtual bool IsSave() const { return false; }

private:
    QString FFilter;
    int FFilterIndex = 1;
    QString FInitialDir;
    QString FFileName;
    QString FDefaultExt;
    QString FTitle;
    TOpenOptions FOptions;
    QStringList FFiles;
};

class TSaveDialog : public TOpenDialog {
    Q_OBJECT
public:
    explicit TSaveDialog(TComponent* AOwner = nullptr) : TOpenDialog(AOwner) {}

protected:
    bool IsSave() const override { return true; }
};

class TFontDialog : public TComponent {
    Q_OBJECT
    Q_PROPERTY(TFont* Font READ Font)
public:
    explicit TFontDialog(TComponent* AOwner = nullptr);
    ~TFontDialog() override;

    // True when the user chose; Font then holds the choice (its colour stays).
    bool Execute();
    TFont* Font() const { return FFont.get(); }
    void SetFont(const TFont* V) { FFont->Assign(V); }

private:
    std::unique_ptr<TFont> FFont;
};

class TColorDialog : public TComponent {
    Q_OBJECT
    Q_PROPERTY(int Color READ Color WRITE SetColor)
public:
    explicit TColorDialog(TComponent* AOwner = nullptr) : TComponent(AOwner) {}

    bool Execute();
    TColor Color() const { return FColor; }
    void SetColor(TColor V) { FColor = V; }

private:
    TColor FColor = clBlack;
};

// Message boxes of the class library, through the dialog service.
TModalResult MessageDlg(const QString& Msg, TMsgDlgType DlgType, const TMsgDlgButtons& Buttons);
void ShowMessage(const QString& Msg);
