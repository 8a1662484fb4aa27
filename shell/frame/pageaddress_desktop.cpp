/*
 * Leaves the command line as given; returning false makes RunLabProgram print the key through
 * Tell.
 */
#include "shell/frame/pageaddress.h"

QStringList AddressArguments() {
    return {};
}

bool ShowTextAsPage(const QString&, const QString&) {
    return false;
}
