#pragma once
// All the controls of the stands in one include, for the forms and tests that build pages:
// control (the shared base), imagecontrol (image with its capture), timer, gifanimator,
// arrowcontrols (spin button and up-down with their repeat), textcontrols (edit, label,
// button), panels (panel, group box, shape), keyfocus (the focus frame) and screenreader
// (what screen readers are told beyond Qt's own).
#include "shell/controls/arrowcontrols.h"
#include "shell/controls/control.h"
#include "shell/controls/gifanimator.h"
#include "shell/controls/imagecontrol.h"
#include "shell/controls/keyfocus.h"
#include "shell/controls/panels.h"
#include "shell/controls/screenreader.h"
#include "shell/controls/textcontrols.h"
#include "shell/controls/timer.h"
