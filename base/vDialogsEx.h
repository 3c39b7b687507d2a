#pragma once
// The library's file dialogs, which take their options and a last adjustment from the configuration record,
// and the font dialog.

#include "platform/vcl/Dialogs.h"

class TFont;

class TvOpenDialog : public TOpenDialog {
    Q_OBJECT
public:
    explicit TvOpenDialog(TComponent* AOwner = nullptr);
};

class TvSaveDialog : public TSaveDialog {
    Q_OBJECT
public:
    explicit TvSaveDialog(TComponent* AOwner = nullptr);
};

// Lets the user change Font; true when confirmed.
bool ExecuteFontDialog(TFont* Font);
