/*
 * Fixed answers for a program without a page: no arguments, nothing shown.
 */
#include "shell/platform/pageaddress.h"

QStringList AddressArguments() {
    return {};
}

bool ShowTextAsPage(const QString&, const QString&) {
    return false;
}
