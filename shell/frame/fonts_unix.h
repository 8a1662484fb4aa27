#pragma once
// Where the Liberation Sans files are found on Linux: first where Debian's fonts-liberation2
// installs them (all four faces or nothing), else through the machine's own fontconfig set-up.
#include <QByteArrayList>

namespace pinned_fonts {
QByteArrayList PackagedLiberationSans();
QByteArrayList LiberationSansFromSystemConfig();
}  // namespace pinned_fonts
