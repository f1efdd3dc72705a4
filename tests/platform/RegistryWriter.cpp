// Test helper: writes COUNT integer values named PREFIX<n> into one key of
// the given registry database, as a second running copy of the program would.
#include "uRegistry.h"

#include <QString>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: registry_writer DATABASE PREFIX COUNT\n");
        return 2;
    }
    const bool persistent = RegistryDatabase::open(QString::fromLocal8Bit(argv[1]));
    const QString prefix = QString::fromLocal8Bit(argv[2]);
    const int count = std::atoi(argv[3]);
    TRegistry reg;
    for (int i = 0; i < count; ++i) {
        if (!reg.OpenKey(QStringLiteral("\\Software\\Shared"), true))
            return 3;
        reg.WriteInteger(prefix + QString::number(i), i);
        reg.CloseKey();
    }
    return persistent ? 0 : 1;
}
