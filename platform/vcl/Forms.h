#pragma once
// Forms: windows built from a form description, shown modelessly or modally.

#include "platform/shell/DialogService.h"
#include "platform/vcl/Component.h"

class TForm : public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    explicit TForm(TComponent* AOwner = nullptr) : TComponent(AOwner) {}

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& V) { FCaption = V; }

    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult V);

Q_SIGNALS:
    void ModalResultChanged();

private:
    QString FCaption;
    TModalResult FModalResult = mrNone;
};
