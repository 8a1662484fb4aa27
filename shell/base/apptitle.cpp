/*
 * Keeps the part before the first dot: "LAB.OLD.EXE" gives "Lab".
 */
#include "shell/base/apptitle.h"

QString ApplicationTitleOf(const QString& programFileName) {
    QString name = programFileName.section(QLatin1Char('.'), 0, 0);
    if (name.size() > 1) name = name.left(1) + name.mid(1).toLower();
    return name;
}
