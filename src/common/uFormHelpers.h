#pragma once
// The helper routines that act on widgets: window positions kept in the
// registry, enabling a panel's controls, centring a picture, the wizard
// pictures and the toolbar buttons of the button table.
#include <QString>

class QPainter;
class QWidget;
class TRegIniFile;

// Window position under "Form Positions\<FormName>" of the registry
// object's current key. Load throws EConvertError for a stored value that
// is not a number.
bool LoadFormPosition(TRegIniFile *RegIni, QWidget *Form, const QString &FormName);
bool SaveFormPosition(TRegIniFile *RegIni, QWidget *Form, const QString &FormName);

// Enables or disables a container and its direct children.
void SetControlsEnabled(QWidget *Container, bool Enabled);
void CenterImageInParent(QWidget *Image);

// Paints a wizard picture from the resources (the 256-colour one on a
// screen of few colours); the bottom-left pixel's colour is transparent.
void PaintWizardImage(const QString &ResName256, const QString &ResNameFull, QPainter &Painter);
void SetToolbarButtonEnabled(int ButtonId, bool Flag);
