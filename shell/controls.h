#pragma once
// All the controls of the stands in one include, for the forms and tests that build pages:
// control (the shared base), imagecontrol (image with its capture, timer, GIF animator),
// arrowcontrols (spin button and up-down with their repeat), textcontrols (edit, label,
// button) and panels (panel, group box, shape).
#include "arrowcontrols.h"
#include "control.h"
#include "imagecontrol.h"
#include "panels.h"
#include "textcontrols.h"
