#pragma once
// A stored macro entry holds its name and two texts: "name}}{{before{{}}after".
#include <QString>

// The text entered before the selection: after "}}{{" and before "{{}}".
QString MacroStartText(const QString &Entry);
// The text entered after the selection: after "{{}}".
QString MacroEndText(const QString &Entry);
