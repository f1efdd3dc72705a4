#pragma once
// The live window controls that show the form controls of a page on a
// view's paint panel.
#include "ThtmlForm.h"

class QWidget;

// Makes the window control for a form control, parented to the panel and
// out of sight until the first paint places it.
std::unique_ptr<TFormWindowControl> CreateFormWidget(TFormControlObj &control, QWidget *panel);
