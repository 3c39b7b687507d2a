#pragma once
// The data-aware controls' side of a field data link: the control a link serves, and how it takes the focus.

#include "platform/db/DB.h"

class TWinControl;

// Makes Control the control of Link: when the link's field asks for the focus (a required field left empty on
// post), Control takes it if it can; once Control is freed it takes nothing.
void SetDataLinkControl(TFieldDataLink& Link, TWinControl* Control);
