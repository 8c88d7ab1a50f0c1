// korvex-output-check: the process one output check runs in (see app/output_check_process.h).
//   korvex-output-check check <path>                        the verdict on the output
//   korvex-output-check pdf-pages <path>                    the page count and page sizes of a PDF
//   korvex-output-check pdf-page <path> <page> <w> <h>      one page rendered at w x h, as PNG
// The program that starts it sets its limits; it reads the output and writes nothing but its answer.

#include "app/output_check_process.h"
#include "app/output_checker.h"
#include "app/output_pdf_pages.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>

using namespace olm::repair;

int main(int argc, char** argv)
{
    CheckAnswerChannel channel;
    if (argc < 3)
        return 2;
    const char* mode = argv[1];
    // The toolkit's image reader and Qt PDF want an application object; no window is ever shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QString path = QString::fromLocal8Bit(argv[2]);

    if (std::strcmp(mode, "check") == 0 && argc == 3) {
        ValidationControl control;
        control.progress = [&channel](qint64 done, qint64 total) { channel.progress(done, total); };
        const CheckVerdict verdict = checkOutputHere(path, control);
        return channel.answer(encodeCheckVerdict(verdict)) ? 0 : 1;
    }
    if (std::strcmp(mode, "pdf-pages") == 0 && argc == 3) {
        QByteArray answer;
        if (!describePdfPages(path, answer))
            return 1;
        return channel.answer(answer) ? 0 : 1;
    }
    if (std::strcmp(mode, "pdf-page") == 0 && argc == 6) {
        QByteArray png;
        if (!renderPdfPage(path, std::atoi(argv[3]), QSize(std::atoi(argv[4]), std::atoi(argv[5])), png))
            return 1;
        return channel.answer(png) ? 0 : 1;
    }
    return 2;
}
