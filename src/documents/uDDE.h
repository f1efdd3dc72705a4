#pragma once
// Shows a file or an address in the web browser used last.
#include <QString>

void ViewInLastBrowser(const QString &Target);
