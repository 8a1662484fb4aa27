// Where Qt's own bridge to screen readers needs no help (Windows, the browser).
#include "shell/controls/screenreader.h"

void WatchScreenReaderConnection() {}
