/*
 * Wraps the one shared registry object so callers can open the product key and read values that
 * fall back to a marker or a default instead of raising.
 */
#include "uVantorReg.h"

TVantorReg *VantorReg = nullptr;

TVantorReg *EnsureVantorReg()
{
    // Created on first use and never freed here, so every later call gets the same object and the
    // same current key.
    if (!VantorReg)
        VantorReg = new TVantorReg;
    return VantorReg;
}

bool OpenProductKey(TRegistry *Reg, const QString &SubKey, bool CanCreate)
{
    Reg->CloseKey();
    // Its result is ignored, so even when the product key fails to open, the code still goes on to
    // open SubKey.
    Reg->OpenKey(QString(VantorProductKey), true);
    if (SubKey.isEmpty())
        return true;
    return Reg->OpenKey(SubKey, CanCreate);
}

void ReadRegValueList(TRegistry *Reg, QStringList &List)
{
    // Cleared first and unnamed values skipped, so a key with no named values leaves List empty
    // rather than keeping old entries.
    List.clear();
    for (const QString &name : Reg->GetValueNames())
        if (!name.isEmpty())
            List.append(name + QLatin1Char('=') + Reg->ReadString(name));
}

void CloseRegistryKey(TRegistry *Reg)
{
    Reg->CloseKey();
}

QString ReadRegString(const QString &Name)
{
    QString result = QString(rnKeyNotExist);
    TVantorReg *reg = EnsureVantorReg();
    // Checked before reading, so an absent value returns the marker without entering the try
    // block, and a read that raises leaves the marker in place too.
    if (reg->ValueExists(Name)) {
        try {
            result = reg->ReadString(Name);
        } catch (const ERegistryException &) {
        }
    }
    return result;
}

bool ReadRegBool(const QString &Name, bool Default)
{
    TVantorReg *reg = EnsureVantorReg();
    if (reg->ValueExists(Name)) {
        try {
            return reg->ReadBool(Name);
        } catch (const ERegistryException &) {
        }
    }
    return Default;
}

int ReadRegInteger(const QString &Name, int Default)
{
    TVantorReg *reg = EnsureVantorReg();
    if (reg->ValueExists(Name)) {
        try {
            return reg->ReadInteger(Name);
        } catch (const ERegistryException &) {
        }
    }
    return Default;
}
