#include "shell/frame/labform.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QShowEvent>
#include <QStyleFactory>
#include <QTranslator>
#include <algorithm>

#include "shell/base/apptitle.h"
#include "shell/controls/application.h"
#include "shell/frame/calculator.h"
#include "shell/frame/programfile.h"
#include "shell/raster/picture.h"

namespace {

constexpr int kPageHeight = 617;
constexpr int kButtonTop = 632;

QMargins gFrameAllowance;

TButton* MakePageButton(QWidget* parent, const QString& caption, int left) {
    auto* b = new TButton(parent);
    b->SetBounds(left, kButtonTop, 120, 25);
    b->setFont(MakeFont(QStringLiteral("Arial"), 16));
    b->SetCaption(caption);
    return b;
}

TPanel* MakePage(QWidget* parent) {
    auto* p = new TPanel(parent);
    p->SetBounds(0, 0, kClientWidth, kPageHeight);
    return p;
}

// Focusable descendants of a page in their current focus-chain order.
QList<QWidget*> FocusablesOf(QWidget* page) {
    QList<QWidget*> out;
    QWidget* w = page->nextInFocusChain();
    while (w && w != page) {
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus)) out.append(w);
        w = w->nextInFocusChain();
        if (out.size() > 1000) break;
    }
    return out;
}

}  // namespace

TLabForm::TLabForm(const QString& caption, int clientHeight) : QWidget(nullptr) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(caption);
    setFixedSize(kClientWidth, clientHeight);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(MakeFont(QStringLiteral("MS Sans Serif"), 11));
    setWindowOpacity(1.0);

    // Pages lie on top of one another; P3 uppermost, then P2, then P1.
    P1 = MakePage(this);
    P2 = MakePage(this);
    P3 = MakePage(this);
    P3->SetBevelRaised(true);

    Button4 = MakePageButton(this, QStringLiteral("Заставка"), 5);
    Button1 = MakePageButton(this, QStringLiteral("Ход работы"), 141);
    Button2 = MakePageButton(this, QStringLiteral("Эксперимент"), 277);
    Button3 = MakePageButton(this, QStringLiteral("Калькулятор"), 413);
    Button5 = MakePageButton(this, QStringLiteral("Закрыть"), 840);
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button3->OnClick = [this] { Button3Click(); };
    Button4->OnClick = [this] { Button4Click(); };
    Button5->OnClick = [this] { Button5Click(); };
    FocusFrame = new TFocusFrame(this);
    // To a screen reader the form is one window and the pages are parts of it, named as their
    // buttons; the focus frame is only drawn.
    SetAccessibleRole(this, QAccessible::Window);
    const std::pair<TPanel*, TButton*> pages[] = {{P1, Button4}, {P2, Button1}, {P3, Button2}};
    for (const auto& [page, button] : pages) {
        page->setAccessibleName(button->Caption());
        SetAccessibleRole(page, QAccessible::Pane);
    }
    HideFromScreenReaders(FocusFrame);
    FinishTabOrder();
}

void TLabForm::FinishTabOrder() {
    // Button1, the title page, Button2..Button5, the procedure page, the experiment page.
    QList<QWidget*> chain;
    chain << Button1 << FocusablesOf(P1) << Button2 << Button3 << Button4 << Button5
          << FocusablesOf(P2) << FocusablesOf(P3);
    for (int i = 0; i + 1 < chain.size(); ++i) QWidget::setTabOrder(chain[i], chain[i + 1]);
}

void TLabForm::FormCreate() {
    Dispatch([this] {
        P1->SetVisible(true);
        P2->SetVisible(false);
        P3->SetVisible(false);
        StandStartup();
        paint_st();
    });
}

void TLabForm::Button4Click() {
    P1->SetVisible(true);
    P2->SetVisible(false);
    P3->SetVisible(false);
}

void TLabForm::Button1Click() {
    P1->SetVisible(false);
    P2->SetVisible(true);
    P3->SetVisible(false);
}

void TLabForm::Button2Click() {
    P1->SetVisible(false);
    P2->SetVisible(false);
    P3->SetVisible(true);
}

void TLabForm::Button3Click() {
    // A missing calculator changes nothing and says nothing.
    LaunchCalculator();
}

void TLabForm::Button5Click() {
    close();
}

void TLabForm::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (shownOnce_) return;
    shownOnce_ = true;
    if (QScreen* s = screen()) {
        const QRect avail = s->availableGeometry();
        if (gFrameAllowance.isNull()) {
            move(avail.center() - QPoint(width() / 2, height() / 2));
        } else {
            const QSize framed = size().grownBy(gFrameAllowance);
            QPoint at = avail.center() - QPoint(framed.width() / 2, framed.height() / 2);
            at.setX(std::max(at.x(), avail.left()));
            at.setY(std::max(at.y(), avail.top()));
            move(at);
        }
    }
    Button1->setFocus(Qt::ActiveWindowFocusReason);
}

void TLabForm::SetFrameAllowance(const QMargins& margins) {
    gFrameAllowance = margins;
}

void InitLabApplication() {
    const QString name = ApplicationTitleOf(ProgramFileName());
    Application().Title = name;
    QApplication::setApplicationName(name);
    // Ties the window to its menu entry (the Wayland app id; X11 docks use StartupWMClass).
    QGuiApplication::setDesktopFileName(QStringLiteral("ru.labbench.") + name.toLower());
    // The toolkit's own texts (the edit fields' context menu, for one) in Russian, as every
    // text of the stands is. The stands' own texts are not translated. A build that carries
    // them (Windows has no shared Qt translations) reads its own copy; otherwise the system's.
    static QTranslator qtTexts;
    const QString catalogue = QStringLiteral("qtbase_ru");
    if (qtTexts.isEmpty() && !qtTexts.load(catalogue, QStringLiteral(":/qt-translations")))
        (void)qtTexts.load(catalogue, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (!qtTexts.isEmpty()) QCoreApplication::installTranslator(&qtTexts);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QIcon icon = ProgramFileIcon();
    if (icon.isNull())
        icon = QIcon(QPixmap::fromImage(LoadPicture(QStringLiteral(":/shell/icon.bmp"))->Pixels()));
    QApplication::setWindowIcon(icon);
}

int RunLabLoop() {
    return QApplication::exec();
}
