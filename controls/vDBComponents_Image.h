#pragma once
// TvDBImage: the picture control bound to a picture field of the current record. Every command that changes the
// picture writes it into the field at once (as BMP or JPG), reduced first to MaxImageSize when one is set. It
// carries a caption label bound to the field, a bar of four zoom buttons beside it, a placeholder picture for
// empty fields and a menu that converts the stored format of the current record or of all records.

#include "controls/vDBComponents_BoundLabel.h"
#include "controls/vImageZoom.h"
#include "platform/core/ComponentRef.h"
#include "platform/db/DB.h"
#include "platform/vcl/ComCtrls_ToolBar.h"

#include <array>
#include <memory>

class TvDBImage : public TvImageZoom {
    Q_OBJECT
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(TDataSource* DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(TDBBoundLabel* DBEditLabel READ DBEditLabel)
    Q_PROPERTY(TBoundButtons* BoundButtons READ BoundButtons)
    Q_PROPERTY(bool ShowConvertMenu READ ShowConvertMenu WRITE SetShowConvertMenu)
    Q_PROPERTY(int MaxImageSize READ MaxImageSize WRITE SetMaxImageSize)
    Q_PROPERTY(QString DefaultPrefix READ DefaultPrefix WRITE SetDefaultPrefix)
public:
    explicit TvDBImage(TComponent* AOwner = nullptr);
    ~TvDBImage() override;

    QString DataField() const { return FDataLink->FieldName(); }
    void SetDataField(const QString& Value);
    TDataSource* DataSource() const { return FDataLink->DataSource(); }
    void SetDataSource(TDataSource* Value);
    TField* Field() const { return FDataLink->Field(); }
    TDBBoundLabel* DBEditLabel() const { return FDBEditLabel; }
    TBoundButtons* BoundButtons() const { return FBoundButtons; }
    bool ShowConvertMenu() const { return FShowConvertMenu; }
    void SetShowConvertMenu(bool Value);
    // Above 0: a stored picture is first reduced so that neither side exceeds it.
    int MaxImageSize() const { return FMaxImageSize; }
    void SetMaxImageSize(int Value) { FMaxImageSize = Value; }
    // Shown at 100 percent while the field is empty.
    TPicture* PictureIfEmpty() const { return FPictureIfEmpty.get(); }
    void SetPictureIfEmpty(const TPicture* Value);
    QString DefaultPrefix() const { return FDefaultPrefix; }
    void SetDefaultPrefix(const QString& Value);

    // The bar of zoom buttons, standing in the control's parent, and its buttons 1 to 4.
    TToolBar* BoundToolBar() const { return FBoundToolBar; }
    TToolButton* BoundButton(int Index) const { return FBtnArr.at(static_cast<size_t>(Index - 1)); }

    // Converts the stored picture of the current record or of all records to Target (gtJPG or gtBMP).
    void ConvertPictures(bool AllRecords, TvGraphicType Target);

    void Loaded() override;
    void SetParent(TWinControl* AParent) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    void DoChangeZoom() override;
    bool CanModify() override;
    void PopupMenuPopup(TObject* Sender) override;
    void PopupMenuClick(TObject* Sender) override;
    bool CutImageToClipboard() override;
    bool PasteImageFromClipboard() override;
    bool LoadFromFile(const QString& FileName) override;
    bool ResizePic(double ratio) override;
    bool ShowEditorWindow() override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void EnabledChanged() override;
    void VisibleChanged() override;

private:
    void DataChange();
    void ActiveChange();
    bool StartEdit();
    // Runs Command inside an edit of the record; an edit started here for a command that came to nothing is
    // taken back, so that the record is not left in edit state with nothing changed.
    bool EditCommand(const std::function<bool()>& Command);
    bool StorePicture(TvGraphicType GraphicType);
    void ReduceToMaxImageSize();
    bool ConvertRecord(TvGraphicType Target);
    void ConvertAllRecords(TvGraphicType Target);
    void BuildConvertMenu();
    void BuildBoundToolBar();
    void UpdateBoundButtons();
    void BoundButtonClick(TObject* Sender);

    TComponentRef<TDBBoundLabel> FDBEditLabel;
    TBoundButtons* FBoundButtons = nullptr;
    TComponentRef<TToolBar> FBoundToolBar;
    std::array<TToolButton*, 4> FBtnArr {};
    bool Aborted = false;
    bool FShowConvertMenu = true;
    std::unique_ptr<TPicture> FPictureIfEmpty;
    QString FDefaultPrefix;
    int FMaxImageSize = 0;
    std::unique_ptr<TFieldDataLink> FDataLink;
    bool FConverting = false;
};

void RegisterDBImageClasses();
