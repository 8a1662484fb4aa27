#include "shell/frame/accessmirror.h"

// The desktop's screen readers read the windows through the platform's bridge.
void MirrorAccessibility() {}
