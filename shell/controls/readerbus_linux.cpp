// Screen readers on Linux reach the program over the accessibility bus (AT-SPI), answered by
// Qt's bridge. Two requests are answered here before the bridge sees them:
// - GetAll of an object's properties, which generic D-Bus tools (gdbus introspect, d-feet) ask
//   first: this Qt's bridge reads a second argument the request does not carry and the program
//   ends with a crash;
// - GetAttributes of an object, to which the bridge answers nothing: readers then could not
//   have the spoken value of a scene control ("valuetext", which Orca speaks in place of the
//   bare number) nor know that a notice is live.
// Everything else goes to the bridge's own object, which is kept. And what the program
// announces goes to the bridge unless it comes from a control kept from readers (a hidden
// field that holds the right answer would tell it at every redraw).
#include <QAccessible>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include "shell/controls/screenreader.h"

namespace {

const QString kAccessibleRoot = QStringLiteral("/org/a11y/atspi/accessible");
const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");

// The object behind a path as the bridge names them: ".../root" for the application, the
// object's id for any other.
QAccessibleInterface* InterfaceAt(const QString& path) {
    if (path == kAccessibleRoot + QStringLiteral("/root"))
        return QAccessible::queryAccessibleInterface(qApp);
    const QStringList parts = path.split(QLatin1Char('/'));
    if (parts.size() != 6) return nullptr;
    bool ok = false;
    const QAccessible::Id id = parts.at(5).toUInt(&ok);
    return ok ? QAccessible::accessibleInterface(id) : nullptr;
}

// The properties of `interfaceName` that the bridge's introspection lists for `iface`, read
// from the object as the bridge reads them for a Get of each.
QVariantMap Properties(QAccessibleInterface* iface, const QString& interfaceName) {
    QVariantMap out;
    if (interfaceName == kAccessible) {
        out.insert(QStringLiteral("Name"), iface->text(QAccessible::Name));
        out.insert(QStringLiteral("Description"), iface->text(QAccessible::Description));
        out.insert(QStringLiteral("ChildCount"), iface->childCount());
        out.insert(QStringLiteral("Locale"), QLocale().name());
    } else if (interfaceName == QLatin1String("org.a11y.atspi.Value")) {
        if (QAccessibleValueInterface* v = iface->valueInterface()) {
            out.insert(QStringLiteral("CurrentValue"), v->currentValue().toDouble());
            out.insert(QStringLiteral("MinimumValue"), v->minimumValue().toDouble());
            out.insert(QStringLiteral("MaximumValue"), v->maximumValue().toDouble());
            out.insert(QStringLiteral("MinimumIncrement"), v->minimumStepSize().toDouble());
        }
    } else if (interfaceName == QLatin1String("org.a11y.atspi.Text")) {
        if (QAccessibleTextInterface* t = iface->textInterface()) {
            out.insert(QStringLiteral("CharacterCount"), t->characterCount());
            out.insert(QStringLiteral("CaretOffset"), t->cursorPosition());
        }
    } else if (interfaceName == QLatin1String("org.a11y.atspi.Action")) {
        if (QAccessibleActionInterface* a = iface->actionInterface())
            out.insert(QStringLiteral("NActions"), static_cast<int>(a->actionNames().size()));
    } else if (interfaceName == QLatin1String("org.a11y.atspi.Application")) {
        out.insert(QStringLiteral("ToolkitName"), QStringLiteral("Qt"));
        out.insert(QStringLiteral("Version"), QString::fromLatin1(qVersion()));
        out.insert(QStringLiteral("AtspiVersion"), QStringLiteral("2.1"));
    }
    return out;
}

class BridgeFront : public QDBusVirtualObject {
public:
    explicit BridgeFront(QDBusVirtualObject* bridge) : QDBusVirtualObject(bridge), bridge_(bridge) {}

    QString introspect(const QString& path) const override {
        return bridge_ ? bridge_->introspect(path) : QString();
    }

    bool handleMessage(const QDBusMessage& m, const QDBusConnection& c) override {
        if (m.type() == QDBusMessage::MethodCallMessage) {
            if (m.interface() == QLatin1String("org.freedesktop.DBus.Properties") &&
                m.member() == QLatin1String("GetAll"))
                return GetAll(m, c);
            if (m.interface() == kAccessible && m.member() == QLatin1String("GetAttributes"))
                return Attributes(m, c);
        }
        return bridge_ && bridge_->handleMessage(m, c);
    }

private:
    static bool GetAll(const QDBusMessage& m, const QDBusConnection& c) {
        QAccessibleInterface* iface = InterfaceAt(m.path());
        if (!iface || !iface->isValid() || m.arguments().size() != 1) {
            return c.send(m.createErrorReply(QDBusError::InvalidArgs,
                                             QStringLiteral("No such object or interface")));
        }
        return c.send(m.createReply(Properties(iface, m.arguments().at(0).toString())));
    }

    static bool Attributes(const QDBusMessage& m, const QDBusConnection& c) {
        QAccessibleInterface* iface = InterfaceAt(m.path());
        if (!iface || !iface->isValid()) return false;
        QMap<QString, QString> attributes;
        for (const auto& [name, value] : ScreenReaderAttributes(iface)) attributes.insert(name, value);
        return c.send(m.createReply(QVariant::fromValue(attributes)));
    }

    QPointer<QDBusVirtualObject> bridge_;
};

QPointer<BridgeFront>& Front() {
    static QPointer<BridgeFront> front;
    return front;
}

// Puts the front before the bridge's object once the bridge has registered it (it does when a
// reader switches accessibility on, also long after the start).
void PutFrontBeforeBridge() {
    QDBusConnection bus(QStringLiteral("a11y"));
    if (!bus.isConnected()) return;
    QObject* registered = bus.objectRegisteredAt(kAccessibleRoot);
    auto* bridge = qobject_cast<QDBusVirtualObject*>(registered);
    if (!bridge || registered == Front().data()) return;
    qDBusRegisterMetaType<QMap<QString, QString>>();
    bus.unregisterObject(kAccessibleRoot);
    auto* front = new BridgeFront(bridge);
    if (bus.registerVirtualObject(kAccessibleRoot, front, QDBusConnection::SubPath)) {
        Front() = front;
    } else {
        delete front;
        bus.registerVirtualObject(kAccessibleRoot, bridge, QDBusConnection::SubPath);
    }
}

struct BridgeWatch : QAccessible::ActivationObserver {
    void accessibilityActiveChanged(bool active) override {
        // The bridge registers its object right after it has told that it is active.
        if (active) QTimer::singleShot(0, qApp, PutFrontBeforeBridge);
    }
};

void ForwardUnlessKept(QAccessibleEvent* event) {
    if (KeptFromScreenReaders(event->object())) return;
    if (QPlatformAccessibility* bridge = QGuiApplicationPrivate::platformIntegration()->accessibility())
        bridge->notifyAccessibilityUpdate(event);
}

}  // namespace

void WatchScreenReaderConnection() {
    static BridgeWatch watch;
    QAccessible::installActivationObserver(&watch);
    QAccessible::installUpdateHandler(ForwardUnlessKept);
    if (qApp) QTimer::singleShot(0, qApp, PutFrontBeforeBridge);
}
