#include "platform/vcl/Forms.h"

void TForm::SetModalResult(TModalResult V)
{
    FModalResult = V;
    Q_EMIT ModalResultChanged();
}
