// Runs the program's start-up with test seams and prints what it set up as JSON, then quits.
// KORVEX_PROBE_MODE: "report" (default), "switch-language", "missing-icon", "no-root".

#include "app/repair_workflow_controller.h"
#include "app/startup.h"
#include "services/settings_service.h"

#include <QFont>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

using namespace olm::repair;

namespace {

// Collects what start-up produced into one JSON object: identity, style, icons, the root window's
// startup file and title, the workflow controller's status, whether QML sees this settings service
// as settingsService, and the current language, locale and font; taken again after each language
// switch so the reports can be compared.
QJsonObject snapshot(QQmlApplicationEngine& engine, SettingsService& settings)
{
    // Only the first root object is inspected.
    QObject* root = engine.rootObjects().value(0);
    auto* window = qobject_cast<QQuickWindow*>(root);
    QJsonObject state;
    state["organization"] = QCoreApplication::organizationName();
    state["application"] = QCoreApplication::applicationName();
    state["version"] = QCoreApplication::applicationVersion();
    state["style"] = QQuickStyle::name();
    state["appIcon"] = !QGuiApplication::windowIcon().isNull();
    state["windowIcon"] = window != nullptr && !window->icon().isNull();
    state["startupFileUrl"] = root->property("startupFileUrl").toUrl().toString();
    const auto* workflow = root->findChild<RepairWorkflowController*>();
    state["workflowStatus"] = workflow != nullptr ? workflow->status() : QString();
    state["title"] = root->property("title").toString();
    // True only when the context property is this very service object, not merely some object of
    // that type.
    state["settingsPublished"] =
        engine.rootContext()->contextProperty(QStringLiteral("settingsService")).value<QObject*>() == &settings;
    state["language"] = settings.language();
    state["locale"] = QLocale().name();
    state["fontFamily"] = QGuiApplication::font().family();
    state["fontPointSize"] = QGuiApplication::font().pointSize();
    return state;
}

} // namespace

int main(int argc, char** argv)
{
    const QByteArray mode = qgetenv("KORVEX_PROBE_MODE");
    StartupOptions options;
    if (mode == "missing-icon")
        options.iconResource = QStringLiteral(":/qt/qml/Korvex/FileRepair/qml/assets/absent-icon.png");
    if (mode == "no-root")
        options.mainQmlUrl = QUrl(QStringLiteral("qrc:/qt/qml/Korvex/FileRepair/qml/Absent.qml"));
    // Runs after the engine has loaded; the whole report is printed as one compact JSON text and
    // flushed so the parent process reads it even if the program ends soon after.
    options.afterLoad = [mode](QQmlApplicationEngine& engine, SettingsService& settings) {
        QJsonObject report{{"start", snapshot(engine, settings)}};
        if (mode == "switch-language") {
            settings.setLanguage(QStringLiteral("de-DE"));
            report["german"] = snapshot(engine, settings);
            settings.setLanguage(QStringLiteral("zh-CN"));
            report["back"] = snapshot(engine, settings);
        }
        std::fputs(QJsonDocument(report).toJson(QJsonDocument::Compact).constData(), stdout);
        std::fflush(stdout);
        // Queued with a zero delay so the quit is handled from within the event loop.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    };
    // Returns runApplication's exit code, which the tests expect to be 0, 1 or 2.
    return runApplication(argc, argv, options);
}
