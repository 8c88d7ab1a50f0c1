// One file through the window's own road, for the damage matrix: the analysis, then the quick
// repair where the page offers it (engine, output check, comparison with the input, sealing), as
// the repair page runs them. Prints what the window would show as one JSON object and writes the plain
// result where asked.
//
//   matrix_driver <input> <result path>
//
// Run it with HOME pointing to a folder of its own: the sealed results' key and the session cache
// live under it.

#include "app/content_measure.h"
#include "app/encrypted_file_store.h"
#include "app/repair_job.h"
#include "app/repair_workflow_controller.h"

#include "data_repair/records.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTranslator>

#include <cstdio>

using namespace olm::repair;

namespace {

QJsonArray texts(const QList<UiText>& list)
{
    QJsonArray out;
    for (const UiText& text : list)
        out.append(text.toString());
    return out;
}

QJsonArray findingList(const QVariantList& findings)
{
    QJsonArray out;
    for (const QVariant& entry : findings) {
        const QVariantMap map = entry.toMap();
        QJsonObject finding;
        finding.insert(QStringLiteral("severity"), map.value(QStringLiteral("severityCode")).toInt());
        finding.insert(QStringLiteral("message"), map.value(QStringLiteral("technicalMessage")).toString());
        out.append(finding);
    }
    return out;
}

QJsonObject analysisReport(const RepairOperationResult& result)
{
    QJsonObject report;
    report.insert(QStringLiteral("ok"), result.ok);
    report.insert(QStringLiteral("error"), result.error.toString());
    report.insert(QStringLiteral("category"), result.category.toString());
    report.insert(QStringLiteral("sampleRequired"), result.sampleRequired);
    report.insert(QStringLiteral("findings"), findingList(result.findings));
    return report;
}

// The verdict the repair page shows for a finished repair: held less, verified, or shown as
// recovered data whose format did not pass.
QString verdict(const RepairOperationResult& result)
{
    if (result.cancelled)
        return QStringLiteral("cancelled");
    if (!result.ok)
        return QStringLiteral("refused");
    if (!result.contentLoss.isEmpty())
        return QStringLiteral("holds-less");
    if (result.noRepairNeeded)
        return QStringLiteral("already-sound");
    if (!result.formatValid)
        return QStringLiteral("unverified");
    return result.warnings.isEmpty() ? QStringLiteral("verified") : QStringLiteral("verified-with-warnings");
}

QJsonObject repairReport(const RepairOperationResult& result, const QString& plainResult)
{
    QJsonObject report;
    report.insert(QStringLiteral("ok"), result.ok);
    report.insert(QStringLiteral("verdict"), verdict(result));
    report.insert(QStringLiteral("error"), result.error.toString());
    report.insert(QStringLiteral("formatValid"), result.formatValid);
    report.insert(QStringLiteral("noRepairNeeded"), result.noRepairNeeded);
    report.insert(QStringLiteral("contentLoss"), result.contentLoss.toString());
    report.insert(QStringLiteral("validationMessage"), result.validationMessage.toString());
    report.insert(QStringLiteral("warnings"), texts(result.warnings));
    report.insert(QStringLiteral("findings"), findingList(result.findings));
    report.insert(QStringLiteral("inputContent"), measureFigures(result.inputContent));
    report.insert(QStringLiteral("outputContent"), measureFigures(result.outputContent));
    report.insert(QStringLiteral("outputName"), result.outputName);
    if (result.ok && !result.cancelled && !result.outputPath.isEmpty()) {
        UiText error;
        const bool opened = EncryptedFileStore::decryptFile(result.outputPath, plainResult, &error, &result.resultSeal);
        report.insert(QStringLiteral("result"), opened ? plainResult : QString());
        if (!opened)
            report.insert(QStringLiteral("resultError"), error.toString());
    }
    return report;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: matrix_driver <input> <result path>\n");
        return 2;
    }
    // The texts as an English-speaking user reads them.
    QTranslator english;
    if (english.load(QStringLiteral(":/i18n/korvex_file_repair_en_US.qm")))
        QCoreApplication::installTranslator(&english);

    const QString input = QString::fromLocal8Bit(argv[1]);
    const QString plainResult = QString::fromLocal8Bit(argv[2]);
    QJsonObject report;
    {
        RepairWorkflowController controller;
        const RepairOperationResult analysis =
            runRepairOperation(&controller, input, QString(), controller.sessionDirectory(), true, QStringLiteral("analyze"));
        report.insert(QStringLiteral("analysis"), analysisReport(analysis));
        // The page offers the quick repair only after an analysis that stands and did not ask for
        // a healthy sample.
        if (!analysis.ok || analysis.cancelled) {
            QJsonObject refused;
            refused.insert(QStringLiteral("verdict"), QStringLiteral("refused"));
            refused.insert(QStringLiteral("stage"), QStringLiteral("analysis"));
            refused.insert(QStringLiteral("error"), analysis.error.toString());
            report.insert(QStringLiteral("repair"), refused);
        } else if (analysis.sampleRequired) {
            QJsonObject sample;
            sample.insert(QStringLiteral("verdict"), QStringLiteral("sample-required"));
            report.insert(QStringLiteral("repair"), sample);
        } else {
            const RepairOperationResult repair =
                runRepairOperation(&controller, input, QString(), controller.sessionDirectory(), false,
                                   QStringLiteral("quick"), analysis.inputIdentity);
            report.insert(QStringLiteral("repair"), repairReport(repair, plainResult));
        }
    }
    const QByteArray json = QJsonDocument(report).toJson(QJsonDocument::Compact);
    std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    std::fputc('\n', stdout);
    return 0;
}
