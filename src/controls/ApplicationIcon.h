#pragma once

#include <QIcon>

// The program's icon at every size it was drawn for, from the resources of the
// program that carries them; an empty icon where they are absent (in tests).
QIcon ApplicationIcon();
