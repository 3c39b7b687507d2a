#pragma once
// Enhanced standard components of the library.

#include "platform/rtl/Classes.h"
#include "platform/core/Component.h"

#include <QStringList>
#include <memory>

// Owns one string list, so that a form or data module can carry named lists that live and die with it.
class TvStringsHolder : public TComponent {
    Q_OBJECT
    Q_PROPERTY(QStringList Strings READ StringsList WRITE SetStringsList)
public:
    explicit TvStringsHolder(TComponent* AOwner = nullptr);
    ~TvStringsHolder() override;

    // The owned list itself; it is never replaced, only refilled.
    TStrings* Strings() const { return FStrings.get(); }
    // Copies Value's lines and their objects; the caller keeps Value.
    void SetStrings(const TStrings* Value);

    // The lines as the form description holds them.
    QStringList StringsList() const;
    void SetStringsList(const QStringList& Value);

private:
    std::unique_ptr<TStringList> FStrings;
};

// The unit's other classes, each in its own pair of files.
#include "controls/vImprovedComps_Button.h"
#include "controls/vImprovedComps_CheckListBox.h"
#include "controls/vImprovedComps_ComboBox.h"
#include "controls/vImprovedComps_EditNum.h"
#include "controls/vImprovedComps_GroupBox.h"
#include "controls/vImprovedComps_ImageList.h"
#include "controls/vImprovedComps_MemoEx.h"

// Makes the unit's classes and their value names known to the form-description loader.
void RegisterImprovedComps();
