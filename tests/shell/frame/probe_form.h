#pragma once
#include <QStringList>

#include "shell/frame/labform.h"

// A stand with nothing on its pages that records the start-up calls.
class ProbeForm : public TLabForm {
public:
    explicit ProbeForm(int height = 665) : TLabForm(QStringLiteral("Проба"), height) {
        FormCreate();
    }
    void paint_st() override {
        calls << QStringLiteral("paint_st P1=%1 P2=%2 P3=%3")
                     .arg(P1->Visible())
                     .arg(P2->Visible())
                     .arg(P3->Visible());
    }
    void StandStartup() override { calls << QStringLiteral("startup"); }
    QStringList calls;
};
