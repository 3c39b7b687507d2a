#pragma once
// The library's user texts: each has a numeric identifier and is looked up each time it is used.

#include <QString>

// The text of Ident; an unknown identifier gives an empty text.
QString LoadResString(int Ident);
