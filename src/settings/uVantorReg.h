#pragma once
// The program's one registry object and the small operations every settings
// reader uses: open the product key (or a subkey of it), list its values,
// close it, and read a value with a fallback.
//
// The object has one current key shared by all callers: open a key and read
// or write it at once, with no other registry call in between.
#include "uRegistry.h"
#include "uVantorRegNames.h"

#include <QString>
#include <QStringList>

class TVantorReg : public TRegistry
{
};

// The one registry object; created first at start-up and kept to the end.
extern TVantorReg *VantorReg;

// "Software\Pelidor\Vantor6" below HKEY_CURRENT_USER.
inline constexpr QLatin1StringView VantorProductKey{"Software\\Pelidor\\Vantor6"};

// Makes the product key current (creating it when missing), then opens
// SubKey below it, creating it only when CanCreate is set. An empty SubKey
// leaves the product key current and gives true. When SubKey does not open,
// the product key stays current and the result is false.
bool OpenProductKey(TRegistry *Reg, const QString &SubKey, bool CanCreate);

// Fills List with "name=text" for every named value of the current key, in
// stored order. A value that is not a string raises ERegistryException.
void ReadRegValueList(TRegistry *Reg, QStringList &List);

void CloseRegistryKey(TRegistry *Reg);

// Readers on VantorReg's current key; they never raise. An absent or
// unreadable string reads as "KeyNotExist", other values as the default.
QString ReadRegString(const QString &Name);
bool ReadRegBool(const QString &Name, bool Default);
int ReadRegInteger(const QString &Name, int Default);

// Creates VantorReg when it does not exist yet.
TVantorReg *EnsureVantorReg();
