#pragma once
// All the controls of the stands in one include, for the forms and tests that build pages:
// control (the shared base), imagecontrol (image with its capture, timer, GIF animator),
// arrowcontrols (spin button and up-down with their repeat), textcontrols (edit, label,
// button), panels (panel, group box, shape) and keyfocus (the focus frame and the values
// screen readers hear).
#include "arrowcontrols.h"
#include "control.h"
#include "imagecontrol.h"
#include "keyfocus.h"
#include "panels.h"
#include "textcontrols.h"
