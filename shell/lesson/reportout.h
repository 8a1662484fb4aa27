#pragma once
// Where a pupil's report goes: on a desktop into a file the pupil names in a save dialog (the
// documents folder proposed) or to a printer chosen in the system's print dialog; in a browser
// a download of the same PDF (a page has no printer of its own to offer). One implementation
// file per kind of platform for saving (reportout_desktop.cpp, reportout_web.cpp) and one per
// desktop for printing (reportprint_unix.cpp, reportprint_win.cpp).
#include <QByteArray>
#include <QString>

class LabDocument;
class QWidget;

namespace report_out {

// What became of a report handed on.
struct Outcome {
    bool done = false;  // saved, downloaded or sent to the printer
    QString line;       // one Russian line when it failed; empty when done or cancelled
};

// Offers `pdf` to be saved as `fileName` (a name only, no folder).
Outcome Save(QWidget* parent, const QByteArray& pdf, const QString& fileName);

// Whether a report can be printed here.
bool CanPrint();
// Prints `document` through the system's print dialog; `title` names the print job.
Outcome Print(QWidget* parent, const LabDocument& document, const QString& title);

}  // namespace report_out
